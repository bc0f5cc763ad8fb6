/*
 * Fades a sprite in when a freeze starts and out when it ends. The hub's events call Show and
 * Hide, which set up the two end colours through StartFade, and Update then blends between them
 * frame by frame. A newly created level sets the sprite's place and width and cuts off a fade that
 * is still running.
 */
#include "timerush/FrozenMask.h"

#include <algorithm>

#include "gem/AIEventManager.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "timerush/TimeRushLevelGrid.h"

namespace Corvane {

void FrozenMask::Awake() {
    if (!frozenMask) {
        Engine::Log::Error(gameObject()->name + " (FrozenMask): frozenMask is not set");
        return;
    }
    startSize = frozenMask->DrawSize();
    levelCreatedSub_ = TimeRushLevelGrid::OnLevelCreated.Subscribe([this](TimeRushLevelGrid* grid) {
        frozenMask->transform().SetPosition({0, grid->GetOrigin().y, 0});
        // Only the width follows the board: 8 columns of size 1 give 8, while the height stays as
        // read in Awake.
        frozenMask->size = {grid->cellSize * static_cast<float>(grid->GetGridWidth()), startSize.y};
        HideNow();
    });
    if (AIEventManager* hub = AIEventManager::Wire(*this, "FrozenMask")) {
        frozenStartSub_ = hub->OnFrozenStart.Subscribe([this](AIEventManager*, float) {
            // A second freeze during the first keeps the veil as it is; a new fade would drop the
            // alpha back to 0.
            if (!show) Show();
        });
        frozenEndSub_ = hub->OnFrozenEnd.Subscribe([this](AIEventManager*) { Hide(); });
    }
    MaskObject()->SetActive(false);
}

void FrozenMask::OnDestroy() {
    levelCreatedSub_.Reset();
    frozenStartSub_.Reset();
    frozenEndSub_.Reset();
}

Engine::GameObject* FrozenMask::MaskObject() const { return frozenMask->gameObject(); }

void FrozenMask::StartFade(bool fadeIn) {
    timer = 0;
    animating = true;
    show = fadeIn;
    startColor = frozenMask->color;
    startColor.a = fadeIn ? 0.f : 1.f;
    endColor = frozenMask->color;
    endColor.a = fadeIn ? 1.f : 0.f;
}

void FrozenMask::Show() {
    StartFade(true);
    MaskObject()->SetActive(true);
}

void FrozenMask::Hide() { StartFade(false); }

void FrozenMask::HideNow() {
    animating = false;
    show = false;
    frozenMask->color.a = 0;
    MaskObject()->SetActive(false);
}

void FrozenMask::Update() {
    if (!animating || !frozenMask) return;
    timer += Engine::Time::deltaTime;
    const float t = std::clamp(timer / showHideTime, 0.f, 1.f);
    frozenMask->color = Engine::Color::Lerp(startColor, endColor, t);
    if (timer > showHideTime) {
        frozenMask->color = endColor;
        animating = false;
        // After a fade-out the node goes off only here, once the alpha has reached 0; a finished
        // fade-in leaves it on.
        if (!show) MaskObject()->SetActive(false);
    }
}

}  // namespace Corvane
