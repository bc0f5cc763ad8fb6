/*
 * Simulates one burst of particles at a time. Play only marks the burst as pending; the next
 * Update emits it and returns, and later ones move, shrink, fade and remove the particles. Once
 * the list is empty, onStopped runs first and then the stop action is applied.
 */
#include "platform/core/ParticleSystem.h"

#include <cmath>

#include "platform/core/Motion.h"
#include "platform/core/Time.h"

namespace Engine {

namespace {
uint32_t g_nextSeed = 1;
}

void ParticleSystem::Awake() {
    rng_.seed(g_nextSeed++);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    pending_ = true;
    playing_ = true;
}

// Update ends a run only while playing_ is set, so stopping here runs neither onStopped nor the
// stop action.
void ParticleSystem::Stop() {
    particles_.clear();
    pending_ = false;
    playing_ = false;
}

float ParticleSystem::Rand(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * std::uniform_real_distribution<float>(0.f, 1.f)(rng_);
}

void ParticleSystem::Emit() {
    Vector3 origin = simulationSpace == SimulationSpace::World ? transform().position() : Vector3{};
    const int count = Motion::Particles(burstCount);
    for (int i = 0; i < count; ++i) {
        Particle p;
        float a = Rand(0, 6.2831853f);
        float speed = Rand(startSpeedMin, startSpeedMax);
        p.position = origin;
        p.velocity = {std::cos(a) * speed, std::sin(a) * speed, 0};
        p.color = startColor;
        p.startSize = p.size = Rand(startSizeMin, startSizeMax);
        p.rotation = Rand(0, 360);
        p.angularVelocity = Rand(-360, 360);
        p.lifetime = Rand(startLifetimeMin, startLifetimeMax);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    if (pending_) {
        pending_ = false;
        Emit();
        return;
    }
    float dt = Time::deltaTime;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        // The floor of 0 keeps a long frame from reversing the velocity: with drag 1.5, a dt of 1
        // s would give a factor of -0.5.
        p.velocity = p.velocity * std::max(0.f, 1 - drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1.f;
        p.size = p.startSize * Lerp(1, endSizeFactor, t);
        // The square makes the fade start slowly: halfway through life the factor is still 1 -
        // 0.25 = 0.75.
        p.color.a = startColor.a * (fadeOut ? 1 - t * t : 1);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && particles_.empty()) {
        playing_ = false;
        if (onStopped) onStopped();
        if (stopAction == StopAction::Destroy)
            Engine::Destroy(gameObject());
        else if (stopAction == StopAction::Disable)
            gameObject()->SetActive(false);
    }
}

}  // namespace Engine
