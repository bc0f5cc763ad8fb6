#pragma once
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Sprite.h"

namespace Engine {
class SpriteRenderer;
class ParticleSystem;
}

namespace Corvane {

// Relay on the animated child of an effect: the clip's end calls OnAnimationEnd.
class AnimationEndCallback : public Engine::Component {
public:
    Engine::Event<std::string> AnimEvent;
    // Raises AnimEvent("end").
    void OnAnimationEnd();
};

// The line-clear clip: plays while its object is shown, then reports its end once per play.
// The look (a flash that sweeps along the line and fades) is authored here as code.
class LineClearClip : public Engine::Component {
public:
    float duration = 0.45f;
    Engine::SpriteRenderer* line = nullptr;  // the bright bar
    Engine::SpriteRenderer* glow = nullptr;  // the soft halo
    float lineLength = 5;                    // world units the bar spans at full length
    float lineThickness = 0.6f;

    float elapsed() const { return elapsed_; }
    void OnEnable() override;
    void Update() override;

private:
    void Apply(float t);
    float elapsed_ = 0;
    bool ended_ = false;
};

// The line-clear effect: tints its sprites with the piece colour and hands the clip's end on.
class EffectController : public Engine::Component {
public:
    Engine::GameObject* effect = nullptr;
    LineClearClip* animator = nullptr;
    AnimationEndCallback* callback = nullptr;
    Engine::SpriteRenderer* Background = nullptr;
    Engine::SpriteRenderer* BlurBackground = nullptr;
    Engine::ParticleSystem* Particles = nullptr;
    std::function<void(const std::string&)> AnimEndCallback;

    void Start() override;
    void OnDestroy() override;

    void SetColor(Engine::Color colour);
    // Euler angles in degrees; only the turn about the view axis (z) applies in 2D.
    void SetEffectRotation(Engine::Vector3 angles);
    void PlayAnim();
    void OnAnimEvent(const std::string& action);

private:
    Engine::Subscription animSubscription_;
};

// A keyed pool of inactive objects, handed out oldest first.
class ObjectPoolUtils : public Engine::Component {
public:
    std::unordered_map<std::string, std::deque<Engine::GameObject*>> cache;

    // A pooled object for `key`, or a new copy of `objectTemplate`; placed and shown.
    Engine::GameObject* Create(const std::string& key, const Engine::Prefab& objectTemplate, Engine::Vector3 position,
                               float rotation);
    // Hides `target` and keeps it for the next Create with `key`.
    void Destory(const std::string& key, Engine::GameObject* target);
    size_t PooledCount(const std::string& key) const;
};

// Builds a line-clear effect object: root with the controller, hidden animated child with the
// clip and the relay, and the glow and bar sprites under it. `length` spans one board line.
Engine::GameObject* BuildLineClearEffect(const Engine::SpriteRef& line, const Engine::SpriteRef& glow, float length,
                                         float thickness);

}  // namespace Corvane
