/*
 * Runs the snow on one clock, age_, which OnEnable resets and Update advances by the frame time.
 * Each Update sets the sheet's alpha, spawns the flakes that are due, moves and fades the living
 * ones and removes the expired. When the clock reaches duration the object deactivates itself, and
 * OnDisable clears what is left.
 */
#include "props/PropsEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Motion.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"

namespace Corvane {

void SnowFall::OnEnable() {
    age_ = 0;
    spawnTimer_ = 0;
    if (frost) frost->color.a = 0;
}

void SnowFall::OnDisable() { ClearFlakes(); }

void SnowFall::ClearFlakes() {
    for (Flake& f : flakes_) Engine::Destroy(f.object);
    flakes_.clear();
}

void SnowFall::SpawnFlake() {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    auto* o = Engine::GameObject::Create("Flake", &transform());
    auto* sprite = o->AddComponent<Engine::SpriteRenderer>();
    sprite->sprite = flake;
    const float size = flakeSize * (0.5f + unit(random_));
    sprite->size = {size, size};
    sprite->sortingOrder = sortingOrder + 1;
    sprite->color = {1, 1, 1, 0};
    const float x = (unit(random_) - 0.5f) * area.x;
    o->transform.localPosition = {x, (unit(random_) - 0.5f) * area.y, -0.05f};
    // Speed is 2.5 to 5.5 units a second, sway 0.3 to 1 unit, life 1.5 to 2.5 s. The braces fix
    // the order of the random draws from left to right.
    flakes_.push_back({o, sprite, 2.5f + 3.f * unit(random_), 0.3f + 0.7f * unit(random_), 6.28f * unit(random_), 0,
                       1.5f + unit(random_), x});
}

void SnowFall::Update() {
    const float dt = Engine::Time::deltaTime;
    age_ += dt;
    // The sheet fades in at the start and out over the last fadeTime.
    const float out = std::clamp((duration - age_) / fadeTime, 0.f, 1.f);
    if (frost) frost->color.a = frostAlpha * std::min(std::clamp(age_ / fadeTime, 0.f, 1.f), out);
    if (age_ < duration - fadeTime) {
        // With motion reduced the flakes come a quarter as often; the sheet alone says "frozen".
        const float interval = Engine::Motion::Reduced() ? flakeInterval / Engine::Motion::kReducedParticles : flakeInterval;
        spawnTimer_ += dt;
        // A slow frame can owe several flakes: 0.2 s at an interval of 0.06 spawns three and
        // carries 0.02 over. The interval test keeps zero from looping forever.
        while (interval > 0 && spawnTimer_ >= interval) {
            spawnTimer_ -= interval;
            SpawnFlake();
        }
    }
    for (Flake& f : flakes_) {
        f.age += dt;
        f.phase += dt * 2.2f;
        Engine::Vector3 p = f.object->transform.localPosition;
        p.y -= f.speed * dt;
        // Worked out from baseX each frame, so the sway swings around the spawn column and does
        // not drift.
        p.x = f.baseX + std::sin(f.phase) * f.sway;
        f.object->transform.localPosition = p;
        f.object->transform.localRotation += 40 * dt;
        const float fade = std::min(std::clamp(f.age / 0.3f, 0.f, 1.f), std::clamp((f.life - f.age) / 0.5f, 0.f, 1.f));
        // The smaller of the flake's own fade and the sheet's, so flakes still alive near the end
        // vanish with the sheet.
        f.sprite->color.a = 0.9f * std::min(fade, out);
    }
    auto gone = [](const Flake& f) {
        if (f.age < f.life) return false;
        Engine::Destroy(f.object);
        return true;
    };
    flakes_.erase(std::remove_if(flakes_.begin(), flakes_.end(), gone), flakes_.end());
    if (age_ >= duration) gameObject()->SetActive(false);
}

}  // namespace Corvane
