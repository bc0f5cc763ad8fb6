/*
 * Keeps a use open while the player picks a kind. Interact puts a placeholder gem in the cell and
 * gives the palette two callbacks; Select or Cancel later writes the final gem and completes the
 * use. The touched cell and its former kind are remembered in between, and a non-null levelGrid
 * marks the use as still open.
 */
#include "props/ChangePropsAction.h"

#include "board/BaseLevelGrid.h"
#include "gem/AIEventManager.h"
#include "platform/core/Log.h"
#include "props/PalleteSelectionUI.h"

namespace Corvane {

void ChangePropsAction::Awake() {
    BasePropsAction::Awake();
    if (!palleteSelectionUI || !palleteGemSO)
        Engine::Log::Error("ChangePropsAction on '" + gameObject()->name + "': palleteSelectionUI and palleteGemSO must be set");
    // The pause dialog must not lie under the palette: opening it cancels the palette first.
    if (hub_)
        pauseSub_ = hub_->OnPauseChange.Subscribe([this](AIEventManager*, bool pause) {
            if (pause) CancelWaiting();
        });
}

void ChangePropsAction::OnDestroy() { pauseSub_.Reset(); }

bool ChangePropsAction::CancelWaiting() {
    if (IsIdle() || !palleteSelectionUI || !palleteSelectionUI->IsShown()) return false;
    // Hidden before Cancel runs the completion callback; in the reverse order, a callback that
    // opened the palette again would have it closed at once.
    palleteSelectionUI->Hide();
    Cancel();
    return true;
}

void ChangePropsAction::Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    ActionStart(grid, std::move(onComplete), true);
    touchX_ = x;
    touchY_ = y;
    // Read before the placeholder goes in, or Cancel would restore the placeholder.
    previousGemSO_ = grid->GetGemSO(x, y);
    grid->ChangeGemSO(x, y, palleteGemSO);
    palleteSelectionUI->SetWorldPosition(grid->GetGemGridPosition(x, y)->GetWorldPosition() +
                                         Engine::Vector3(0, paletteWorldYOffset, 0));
    palleteSelectionUI->Setup(
        LevelGemSOList(), [this](const GemSO* kind) { Select(kind); }, [this] { Cancel(); });
}

std::vector<const GemSO*> ChangePropsAction::LevelGemSOList() const {
    if (availableGemSOList) return availableGemSOList();
    return {};
}

void ChangePropsAction::Select(const GemSO* kind) {
    // A choice arriving after the use has ended finds no board and changes nothing.
    if (!levelGrid) return;
    levelGrid->ChangeGemSO(touchX_, touchY_, kind);
    if (AIEventManager::OnUIAction.HasSubscribers()) AIEventManager::OnUIAction.Raise();
    ActionComplete();
}

void ChangePropsAction::Cancel() {
    if (!levelGrid) return;
    levelGrid->ChangeGemSO(touchX_, touchY_, previousGemSO_);
    ActionComplete();
}

void ChangePropsAction::AbortUse() {
    if (IsIdle()) return;
    // The base clears the board first, so a Cancel set off by hiding the palette would return at
    // its guard.
    BasePropsAction::AbortUse();
    if (palleteSelectionUI) palleteSelectionUI->Hide();
}

void ChangePropsAction::GemInteract(BaseLevelGrid*, int, int, std::function<void()>) {
    ThrowNotImplemented("ChangePropsAction::GemInteract");
}

std::vector<GemGridPosition*> ChangePropsAction::GetPropsAreaGridPositionList(int targetX, int targetY) {
    return {levelGrid->GetGemGridPosition(targetX, targetY)};
}

}  // namespace Corvane
