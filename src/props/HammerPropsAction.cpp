/*
 * Runs one hammer use as a timed sequence: Interact starts the use, then a routine plays the
 * picture, waits hammerAnimTime, clears the cell, waits destoryTime, reports and completes. The
 * picture hides on its own animationTime timer, so with the defaults (1 s against 0.5 + 0.2 s) it
 * is still up when the use completes.
 */
#include "props/HammerPropsAction.h"

#include "board/BaseLevelGrid.h"

namespace Corvane {

void HammerVisual::Start() { Hide(); }

void HammerVisual::SetupHit(Engine::Vector3 position) {
    // z = -0.03 puts the hammer in front of the gems.
    transform().SetPosition({position.x, position.y, -0.03f});
    Show();
    if (animator) animator->SetTrigger("hit");
    // A second strike within animationTime must stop the first one's timer, or that timer would
    // hide the picture early.
    StopRoutine(hideRoutine_);
    hideRoutine_ = StartRoutine(HideLater());
}

Engine::Routine HammerVisual::HideLater() {
    co_await Engine::WaitForSeconds{animationTime};
    Hide();
}

void HammerVisual::Show() { gameObject()->SetActive(true); }
void HammerVisual::Hide() { gameObject()->SetActive(false); }

void HammerPropsAction::Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    ActionStart(grid, std::move(onComplete), true);
    StartRoutine(DestoryHammerArea(x, y));
}

void HammerPropsAction::GemInteract(BaseLevelGrid*, int, int, std::function<void()>) {
    ThrowNotImplemented("HammerPropsAction::GemInteract");
}

std::vector<GemGridPosition*> HammerPropsAction::GetPropsAreaGridPositionList(int targetX, int targetY) {
    return {levelGrid->GetGemGridPosition(targetX, targetY)};
}

Engine::Routine HammerPropsAction::DestoryHammerArea(int x, int y) {
    GemGridPosition* target = levelGrid->GetGemGridPosition(x, y);
    if (hammerVisualObject)
        if (auto* visual = hammerVisualObject->GetComponent<HammerVisual>()) visual->SetupHit(target->GetWorldPosition());
    co_await Engine::WaitForSeconds{hammerAnimTime};
    std::vector<GemGridPosition*> area = GetPropsAreaGridPositionList(x, y);
    // Raised before the cell is cleared, so listeners run ahead of the removal.
    OnHammerHit.Raise(target);
    for (GemGridPosition* cell : area) levelGrid->DestoryGemGridPosition(cell);
    co_await Engine::WaitForSeconds{destoryTime};
    // The area is the target cell alone, so the count reported is 1.
    ReportDestroy(target, static_cast<int>(area.size()));
    ActionComplete();
}

}  // namespace Corvane
