/*
 * Runs a freeze that outlasts the use that started it. Frozen removes the gem, sets the shared
 * GemGridVisual::frozen flag, completes the use and only then waits out the freeze. The prop is
 * therefore idle while time is still frozen, and a second use can begin during that wait.
 */
#include "props/GemFrozenPropsAction.h"

#include "board/BaseLevelGrid.h"
#include "gem/AIEventManager.h"
#include "visual/GemGridVisual.h"

namespace Corvane {

void GemFrozenPropsAction::Awake() {
    BasePropsAction::Awake();
    if (hub_)
        gameStartSub_ = hub_->OnGameStart.Subscribe(
            [this](AIEventManager*, const AIEventManager::OnGameStartEventArgs&) { EndFreezeForNewGame(); });
}

void GemFrozenPropsAction::EndFreezeForNewGame() {
    GemGridVisual::frozen = false;
    // The frost sheet and the snow of the last game's freeze must not cover the fresh board.
    if (snowParticleObject) snowParticleObject->SetActive(false);
}

void GemFrozenPropsAction::OnDestroy() {
    GemGridVisual::frozen = false;
    gameStartSub_.Reset();
}

void GemFrozenPropsAction::Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    ActionStart(grid, std::move(onComplete), true);
    // Drops the wait of an earlier freeze, whose last steps would otherwise thaw the board during
    // the new one. With 5 s freezes, an old one that began 3 s before the new one would end it
    // after 2 s.
    StopAllRoutines();
    StartRoutine(Frozen(x, y, true));
}

void GemFrozenPropsAction::GemInteract(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    GemActionStart(grid, std::move(onComplete));
    StopAllRoutines();
    StartRoutine(Frozen(x, y, false));
}

void GemFrozenPropsAction::AbortUse() {
    if (IsIdle()) return;
    BasePropsAction::AbortUse();
    // A freeze still marked here belongs to an earlier use. Its routine has been stopped, so its
    // end has to be carried out by hand.
    if (!freezing_) return;
    GemGridVisual::frozen = false;
    freezing_ = false;
    if (hub_) hub_->TriggerFrozenEnd();
}

std::vector<GemGridPosition*> GemFrozenPropsAction::GetPropsAreaGridPositionList(int x, int y) {
    return {levelGrid->GetGemGridPosition(x, y)};
}

Engine::Routine GemFrozenPropsAction::Frozen(int x, int y, bool exchange) {
    GemGridPosition* cell = levelGrid->GetGemGridPosition(x, y);
    if (exchange) co_await ChangeGemSO(x, y, gemSO, changeDelayTime);
    SpawnVisual(fronzenVisualTemplate, cell, fronzenVisualTime);
    co_await Engine::WaitForSeconds{fronzenVisualTime};
    levelGrid->DestoryGemGridPosition(cell);
    ReportDestroy(cell, 1);
    GemGridVisual::frozen = true;
    freezing_ = true;
    if (hub_) hub_->TriggerFrozenTime(frozenTime);
    if (snowParticleObject) {
        // Restarts a snowfall that is still showing from an earlier freeze.
        snowParticleObject->SetActive(false);
        snowParticleObject->SetActive(true);
    }
    // Clears levelGrid, so nothing after this line may touch the board.
    ActionComplete();
    co_await Engine::WaitForSeconds{frozenTime};
    GemGridVisual::frozen = false;
    freezing_ = false;
    if (hub_) hub_->TriggerFrozenEnd();
}

}  // namespace Corvane
