#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

namespace Engine {

// One-shot bursts of small sprites flying out from the object, fading and shrinking.
//
// Usage:  auto* ps = obj->AddComponent<ParticleSystem>();
//         ps->startColor = gemColor; ps->burstCount = 18;   // plays on its first frame
//         // stopAction Destroy (the default) removes the object once the last particle is gone.
// Settings may be changed after AddComponent in the same frame: the burst is emitted on the next
// update. Particles use their own random source, so effects never shift the game's random sequence.
class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local, World };
    enum class StopAction { None, Disable, Destroy };

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 0;
        float startSize = 0;
        float rotation = 0;
        float angularVelocity = 0;
        float age = 0;
        float lifetime = 1;
    };

    Color startColor = Color::White();
    int burstCount = 16;
    float startLifetimeMin = 0.35f, startLifetimeMax = 0.6f;  // seconds
    float startSpeedMin = 1.5f, startSpeedMax = 4.f;          // world units per second
    float startSizeMin = 0.08f, startSizeMax = 0.2f;          // world units
    float endSizeFactor = 0.2f;                               // size at the end of life / start size
    float gravity = 6.f;                                      // world units per second squared, downwards
    float drag = 1.5f;                                        // speed lost per second, as a fraction
    bool fadeOut = true;
    bool playOnAwake = true;
    StopAction stopAction = StopAction::Destroy;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    SpriteRef sprite;  // null draws small squares
    int sortingOrder = 20;
    std::function<void()> onStopped;

    // Emits a new burst on the next update.
    void Play();
    // Removes every particle and stops.
    void Stop();
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Update() override;

private:
    void Emit();
    float Rand(float lo, float hi);
    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    bool pending_ = false;
    bool playing_ = false;
};

}  // namespace Engine
