/*
 * Plays the flash shown when a line clears and recycles its objects. PlayAnim shows the hidden
 * child, which starts LineClearClip; at its end the clip calls AnimationEndCallback, whose event
 * reaches EffectController, and that hides the child and calls AnimEndCallback. ObjectPoolUtils
 * keeps finished effects by key for reuse, and BuildLineClearEffect wires one together.
 */
#include "block/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ParticleSystem.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"

namespace Corvane {

void AnimationEndCallback::OnAnimationEnd() {
    if (AnimEvent.HasSubscribers()) AnimEvent.Raise("end");
}

// Showing the object is what restarts the clip, so a reused effect plays from the beginning.
void LineClearClip::OnEnable() {
    elapsed_ = 0;
    ended_ = false;
    Apply(0);
}

void LineClearClip::Update() {
    if (ended_) return;
    elapsed_ += Engine::Time::deltaTime;
    // A duration of 0 or less jumps to the end instead of dividing by it.
    float t = duration > 0 ? std::min(elapsed_ / duration, 1.f) : 1.f;
    Apply(t);
    if (t >= 1) {
        // Set before the relay runs, so a replay started by a listener is not marked as ended
        // afterwards.
        ended_ = true;
        if (auto* relay = GetComponent<AnimationEndCallback>()) relay->OnAnimationEnd();
    }
}

void LineClearClip::Apply(float t) {
    // The bar opens out from the centre in the first third, then thins and fades.
    float open = std::min(t / 0.3f, 1.f);
    // Full until 0.3, then linear to 0 at t = 1: t = 0.65 gives 1 - 0.35 / 0.7 = 0.5, and the bar
    // is then 0.4 + 0.3 = 0.7 of its thickness.
    float fade = t < 0.3f ? 1.f : 1.f - (t - 0.3f) / 0.7f;
    if (line) {
        line->size = {lineLength * (0.2f + 0.8f * open), lineThickness * (0.4f + 0.6f * fade)};
        line->color.a = std::clamp(fade, 0.f, 1.f);
    }
    if (glow) {
        // The halo grows past the bar, to 1.1 of its length, and keeps thickening while it fades.
        glow->size = {lineLength * (0.3f + 0.8f * open), lineThickness * (1.2f + 1.3f * t)};
        glow->color.a = std::clamp(0.7f * fade, 0.f, 1.f);
    }
}

void EffectController::Start() {
    if (effect && !animator) animator = effect->GetComponent<LineClearClip>();
    if (!callback && effect) {
        callback = effect->GetComponent<AnimationEndCallback>();
        // The end of a clip is heard through this subscription, so Start has to run before the
        // first clip finishes.
        if (callback) animSubscription_ = callback->AnimEvent.Subscribe([this](std::string a) { OnAnimEvent(a); });
    }
}

// The subscribed lambda holds `this`, so it must not outlive the controller.
void EffectController::OnDestroy() { animSubscription_.Reset(); }

void EffectController::SetColor(Engine::Color colour) {
    if (Background) Background->color = colour;
    if (BlurBackground) BlurBackground->color = colour;
    if (Particles) Particles->startColor = colour;
}

void EffectController::SetEffectRotation(Engine::Vector3 angles) {
    if (!effect) return;
    auto* parent = effect->transform.parent();
    // Takes the parent's turn out so the angle holds in the world: 90 under a parent turned by 30
    // is stored as 60.
    effect->transform.localRotation = angles.z - (parent ? parent->rotation() : 0.f);
}

void EffectController::PlayAnim() {
    if (effect) effect->SetActive(true);
    if (Particles) Particles->Play();
}

void EffectController::OnAnimEvent(const std::string& action) {
    // Hidden again so that the next PlayAnim triggers the clip's OnEnable.
    if (effect) effect->SetActive(false);
    if (AnimEndCallback) {
        auto handler = AnimEndCallback;  // the handler may replace itself
        handler(action);
    }
}

Engine::GameObject* ObjectPoolUtils::Create(const std::string& key, const Engine::Prefab& objectTemplate,
                                            Engine::Vector3 position, float rotation) {
    Engine::GameObject* object = nullptr;
    auto it = cache.find(key);
    if (it == cache.end()) {
        cache.emplace(key, std::deque<Engine::GameObject*>{});
    } else {
        // Objects destroyed while they waited in the pool are dropped until a live one turns up or
        // the queue is empty.
        while (!object && !it->second.empty()) {
            object = it->second.front();
            it->second.pop_front();
            if (object->IsDestroyed()) object = nullptr;
        }
    }
    if (!object) {
        object = objectTemplate.Instantiate();
        if (!object) return nullptr;
        object->transform.SetPosition(position);
    }
    // Both values are local, so a reused object takes them relative to the parent it still has.
    object->transform.localPosition = position;
    object->transform.localRotation = rotation;
    object->SetActive(true);
    return object;
}

void ObjectPoolUtils::Destory(const std::string& key, Engine::GameObject* target) {
    if (!target) return;
    target->SetActive(false);
    auto& queue = cache[key];
    // An object queued twice would be handed to two callers at once.
    if (std::find(queue.begin(), queue.end(), target) == queue.end()) queue.push_back(target);
}

Engine::GameObject* BuildLineClearEffect(const Engine::SpriteRef& line, const Engine::SpriteRef& glow, float length,
                                         float thickness) {
    auto* root = Engine::GameObject::Create("LineClearEffect");
    auto* controller = root->AddComponent<EffectController>();
    auto* child = Engine::GameObject::Create("effect", &root->transform);
    // Hidden before the clip is added, so it does not play until PlayAnim.
    child->SetActive(false);
    auto* glowObject = Engine::GameObject::Create("glow", &child->transform);
    auto* glowRenderer = glowObject->AddComponent<Engine::SpriteRenderer>();
    glowRenderer->sprite = glow;
    glowRenderer->sortingOrder = 20;
    auto* lineObject = Engine::GameObject::Create("line", &child->transform);
    auto* lineRenderer = lineObject->AddComponent<Engine::SpriteRenderer>();
    lineRenderer->sprite = line;
    // One above the glow, so the bar is drawn over its halo.
    lineRenderer->sortingOrder = 21;
    auto* clip = child->AddComponent<LineClearClip>();
    clip->line = lineRenderer;
    clip->glow = glowRenderer;
    clip->lineLength = length;
    clip->lineThickness = thickness;
    child->AddComponent<AnimationEndCallback>();
    controller->effect = child;
    controller->Background = lineRenderer;
    controller->BlurBackground = glowRenderer;
    return root;
}

size_t ObjectPoolUtils::PooledCount(const std::string& key) const {
    auto it = cache.find(key);
    // Counts queued entries, including any destroyed since; Create discards those later.
    return it == cache.end() ? 0 : it->second.size();
}

}  // namespace Corvane
