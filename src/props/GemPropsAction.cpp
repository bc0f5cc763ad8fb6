/*
 * Changes the gem and completes within a single call, with no routine, so the callback has already
 * run when Interact returns. The other two overrides throw std::logic_error.
 */
#include "props/GemPropsAction.h"

#include "board/BaseLevelGrid.h"

namespace Corvane {

void GemPropsAction::Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    ActionStart(grid, std::move(onComplete), true);
    grid->ChangeGemSO(x, y, gemSO);
    ActionComplete();
}

void GemPropsAction::GemInteract(BaseLevelGrid*, int, int, std::function<void()>) {
    ThrowNotImplemented("GemPropsAction::GemInteract");
}

std::vector<GemGridPosition*> GemPropsAction::GetPropsAreaGridPositionList(int, int) {
    ThrowNotImplemented("GemPropsAction::GetPropsAreaGridPositionList");
}

}  // namespace Corvane
