/*
 * Turns one press into a prop use, a match or a refusal, tried in that order; the touched cell
 * stays in touchX and touchY after the call.
 */
#include "classic/GlimmerActionAI.h"
#include "platform/core/UI.h"
#include "props/PropsActionManager.h"
#include "services/UserInput.h"
#include "visual/GemGridVisual.h"
#include "visual/GlimmerVisual.h"

namespace Corvane {

void GlimmerActionAI::HandleTap() {
    if (!userInput) return;
    auto input = userInput->FrameInput();
    // Where the pointer rests says nothing about a key press, so only pointer presses are dropped
    // over UI.
    if (!input.wasPressedThisFrame || (!input.fromKeys && Engine::EventSystem::IsPointerOverGameObject())) return;
    Engine::Vector3 world(input.MouseWordPosition.x, input.MouseWordPosition.y, 0);
    levelGrid->GetXY(world, touchX, touchY);
    if (HasSelectedProp()) {
        Interact(touchX, touchY);
    } else if (levelGrid->HasMatchableGems(touchX, touchY, matchLimitCount)) {
        state = State::Matching;
        isBusy = false;
    } else if (GemGridPosition* cell = levelGrid->GetGemGridPosition(touchX, touchY); cell && cell->GetGemGrid()) {
        // A null or gemless cell gets neither the wobble nor OnTapRefused.
        if (levelGrid->glimmerVisual)
            if (GemGridVisual* visual = levelGrid->glimmerVisual->GetGemGridVisual(cell->GetGemGrid().get())) visual->Wobble();
        OnTapRefused.Raise();
    }
}

}  // namespace Corvane
