/*
 * Draws a fading ring at each dropped tap reported while the component is enabled. Rings are
 * pooled: a disabled sprite marks a free one, which Spawn reuses before creating another, and
 * Update disables it once its lifetime has passed.
 */
#include "gem/TapRipple.h"

#include "content/ArtKit.h"
#include "gem/GemActionAI.h"
#include "platform/core/Motion.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"

namespace Corvane {

void TapRipple::OnEnable() {
    droppedSub_ = GemTurnCycle::OnTapDropped.Subscribe([this](Engine::Vector2 at) { Spawn(at); });
}

void TapRipple::OnDisable() { droppedSub_.Reset(); }

int TapRipple::Showing() const {
    int n = 0;
    for (const Ring& r : rings_) n += r.sprite->enabled();
    return n;
}

void TapRipple::Spawn(Engine::Vector2 at) {
    Ring* ring = nullptr;
    for (Ring& r : rings_)
        if (!r.sprite->enabled()) ring = &r;
    // A ring is created only when all are showing, so the pool grows to the largest number seen at
    // once.
    if (!ring) {
        auto* object = Engine::GameObject::Create("TapRipple", &transform());
        auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
        sprite->sprite = ArtKit::Get("highlight_ring");
        sprite->sortingOrder = 46;
        rings_.push_back({sprite, 0});
        ring = &rings_.back();
    }
    ring->age = 0;
    ring->sprite->gameObject()->transform.SetPosition({at.x, at.y, 0});
    ring->sprite->SetEnabled(true);
}

void TapRipple::Update() {
    for (Ring& r : rings_) {
        if (!r.sprite->enabled()) continue;
        r.age += Engine::Time::deltaTime;
        const float t = r.age / lifetime;
        // Leaving here keeps the alpha below from going negative.
        if (t >= 1) {
            r.sprite->SetEnabled(false);
            continue;
        }
        // With motion reduced the ring only fades where it is; otherwise it also spreads.
        const float grow = Engine::Motion::Reduced() ? 0.8f : 0.35f + 0.65f * (1 - (1 - t) * (1 - t));
        // The spread slows toward the end: 0.35 of size at the start, about 0.84 halfway, nearly 1
        // at the last.
        r.sprite->size = {size * grow, size * grow};
        r.sprite->color = {1, 1, 1, alpha * (1 - t)};
    }
}

}  // namespace Corvane
