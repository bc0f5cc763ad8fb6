#pragma once
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Engine {
class SpriteRenderer;
}

namespace Corvane {

// A veil over the growth row that fades in while a frozen time holds growth and fades out after.
class FrozenMask : public Engine::Component {
public:
    Engine::SpriteRenderer* frozenMask = nullptr;  // scene data
    Engine::Vector2 startSize;
    bool animating = false;
    bool show = false;
    float timer = 0;
    static constexpr float showHideTime = 0.3f;
    Engine::Color startColor;
    Engine::Color endColor;

    void Show();
    void Hide();
    // Gone at once, with no fade: a new game must not inherit the last game's veil.
    void HideNow();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    Engine::GameObject* MaskObject() const;
    void StartFade(bool fadeIn);
    Engine::Subscription levelCreatedSub_, frozenStartSub_, frozenEndSub_;
};

}  // namespace Corvane
