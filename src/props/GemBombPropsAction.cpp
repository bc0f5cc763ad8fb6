/*
 * Runs the bomb as one timed routine shared by both kinds of use. A selected use first turns the
 * tapped gem into the bomb gem and waits; a gem use starts with the explosion. The square is then
 * emptied cell by cell, the count is reported and the board is handed back last, because the
 * routine needs levelGrid until then.
 */
#include "props/GemBombPropsAction.h"

#include "board/BaseLevelGrid.h"

namespace Corvane {

void GemBombPropsAction::OnEnable() {
    visualSub_ = OnBombStart.Subscribe([this](GemGridPosition* cell) { ShowBombVisual(cell); });
}

void GemBombPropsAction::OnDisable() { visualSub_.Reset(); }

void GemBombPropsAction::ShowBombVisual(GemGridPosition* cell) { SpawnVisual(BombVisualTemplate, cell, showBombVisualTime); }

void GemBombPropsAction::Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    ActionStart(grid, std::move(onComplete), true);
    StartRoutine(DestoryBombAreaGemGridPosition(x, y, true));
}

void GemBombPropsAction::GemInteract(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    GemActionStart(grid, std::move(onComplete));
    StartRoutine(DestoryBombAreaGemGridPosition(x, y, false));
}

// For a target at (0, 0) the loops cover -1 to 1 on both axes, and the checks keep at most (0, 0),
// (0, 1), (1, 0) and (1, 1).
std::vector<GemGridPosition*> GemBombPropsAction::GetPropsAreaGridPositionList(int targetX, int targetY) {
    std::vector<GemGridPosition*> area;
    for (int x = targetX - 1; x <= targetX + 1; ++x)
        for (int y = targetY - 1; y <= targetY + 1; ++y)
            if (levelGrid->IsValidPosition(x, y) && !levelGrid->IsEmpty(x, y)) area.push_back(levelGrid->GetGemGridPosition(x, y));
    return area;
}

Engine::Routine GemBombPropsAction::DestoryBombAreaGemGridPosition(int x, int y, bool changeGem) {
    if (changeGem) co_await ChangeGemSO(x, y, gemSO, showBombTime);
    GemGridPosition* target = levelGrid->GetGemGridPosition(x, y);
    OnBombStart.Raise(target);
    co_await Engine::WaitForSeconds{showBombVisualTime};
    // Read after the explosion's wait, so the list and the reported count match the board as it is
    // now.
    std::vector<GemGridPosition*> area = GetPropsAreaGridPositionList(x, y);
    for (GemGridPosition* cell : area) {
        levelGrid->DestoryGemGridPosition(cell);
        // Also waits after the last gem: nine gems at 0.1 s take 0.9 s.
        co_await Engine::WaitForSeconds{destoryBombGemInterval};
    }
    ReportDestroy(target, static_cast<int>(area.size()));
    ActionComplete();
}

}  // namespace Corvane
