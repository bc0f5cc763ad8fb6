/*
 * Holds the board and a separate one-row growth grid placed just under it. GrowupGemGrid adds gems
 * to that row until IsGrowupGridFull reports true, and MoveGridUp then shifts the columns and
 * raises OnMoveGridUpComplete with whatever was pushed out. The growth grid exists only after
 * CreateLevelGrid, and SetupGameStart empties it for a new game. The visual layer is optional and
 * is told of each change.
 */
#include "timerush/TimeRushLevelGrid.h"

#include <algorithm>

#include "timerush/TimeRushGridVisual.h"

namespace Corvane {

Engine::Event<TimeRushLevelGrid*> TimeRushLevelGrid::OnLevelCreated;

void TimeRushLevelGrid::CreateLevelGrid(int width, int height, const CreateGemGridPositionFunc& CreateGemGridPosition) {
    // Has to come first: the growth row's origin is measured from the grid built here.
    BaseLevelGrid::CreateLevelGrid(width, height, CreateGemGridPosition);
    const Engine::Vector3 origin = grid->GetOrigin() + Engine::Vector3(0, -cellSize, 0);
    growupGrid = GemGridSystem::Create(width, 1, cellSize, origin,
                                       [](GemGridSystem& g, int x, int y) { return std::make_unique<GemGridPosition>(g, x, y); });
    if (timeRushGridVisual) timeRushGridVisual->ResetVisualMap();
    if (OnLevelCreated.HasSubscribers()) OnLevelCreated.Raise(this);
}

void TimeRushLevelGrid::SetupGameStart() {
    ResetGrowupGemGridPosition();
    CreateGemGridVisualAsync();
    if (timeRushGridVisual) timeRushGridVisual->CreateGemGridVisualAsync(growupGrid);
}

void TimeRushLevelGrid::ResetGrowupGemGridPosition() {
    if (!growupGrid) return;
    for (int x = 0; x < growupGrid->GetWidth(); ++x) growupGrid->GetGridObject(x, 0)->ClearGemGrid();
}

// Looking at the last cell is enough because GrowupGemGrid fills from the left. With width 7, cell
// 6 gets a gem only after cells 0 to 5 have theirs.
bool TimeRushLevelGrid::IsGrowupGridFull() const {
    GemGridPosition* last = growupGrid ? growupGrid->GetGridObject(gridWidth - 1, 0) : nullptr;
    return last && !last->IsEmpty();
}

void TimeRushLevelGrid::GrowupGemGrid(const GemSO* gemSO) {
    if (!growupGrid) return;
    for (int x = 0; x < growupGrid->GetWidth(); ++x) {
        GemGridPosition* cell = growupGrid->GetGridObject(x, 0);
        if (!cell->IsEmpty()) continue;
        cell->SetGemGrid(std::make_shared<GemGrid>(*growupGrid, gemSO, x, 0));
        if (timeRushGridVisual) timeRushGridVisual->CreateGrowupGemGrid(cell);
        return;
    }
}

// Each column is handled alone, from row 0 upward, with carry holding the gem that still needs a
// place. With gems in rows 0, 1 and 3, the push moves them to rows 1, 2 and 3: the empty row 2
// ends the carry, so the gem in row 3 does not move and topY is 2. In a full column carry is still
// set after the top row, and that gem goes into topGemGridArray.
void TimeRushLevelGrid::MoveGridUp() {
    OnMoveGridUpCompleteEventArgs args;
    args.topGemGridArray.resize(static_cast<size_t>(std::max(0, gridWidth)));
    int topY = 0;
    if (gridHeight >= 1) {
        for (int x = 0; x < gridWidth; ++x) {
            GemGridPosition* bottom = grid->GetGridObject(x, 0);
            std::shared_ptr<GemGrid> carry = bottom->GetGemGrid();
            GemGridPosition* growCell = growupGrid->GetGridObject(x, 0);
            // Kept in a local because the cell is cleared next, while the entering gem still needs
            // its kind and the visual needs its position.
            std::shared_ptr<GemGrid> growup = growCell->GetGemGrid();
            growCell->DestoryGem();
            growCell->ClearGemGrid();
            // A new GemGrid is made since the growth gem was built for the growth grid; the
            // entering one belongs to the board.
            auto entering = std::make_shared<GemGrid>(*grid, growup->GetGem(), x, 0);
            bottom->SetGemGrid(entering);
            if (timeRushGridVisual) timeRushGridVisual->MoveGemGridUp(growup, entering);
            // The first empty cell above row 0 absorbs the push; cells above a gap stay put.
            for (int y = 1; carry && y < gridHeight; ++y) {
                GemGridPosition* cell = grid->GetGridObject(x, y);
                // The occupant must be saved before SetGemGrid replaces it, or the rest of the
                // column would be lost.
                std::shared_ptr<GemGrid> next = cell->GetGemGrid();
                carry->SetGemXY(x, y);
                cell->SetGemGrid(carry);
                carry = std::move(next);
                topY = std::max(topY, y);
            }
            args.topGemGridArray[static_cast<size_t>(x)] = std::move(carry);
        }
    }
    if (timeRushGridVisual) timeRushGridVisual->RemoveUnReachableGemGrid(args.topGemGridArray);
    // One pushed-out gem in a single column is enough to make the whole push an overflow.
    args.isOverflow = HasGemGridNotEmpty(args.topGemGridArray);
    args.topY = topY;
    if (OnMoveGridUpComplete.HasSubscribers()) OnMoveGridUpComplete.Raise(args);
}

bool TimeRushLevelGrid::HasGemGridNotEmpty(const std::vector<std::shared_ptr<GemGrid>>& gemGridArray) {
    return std::any_of(gemGridArray.begin(), gemGridArray.end(), [](const auto& gem) { return gem != nullptr; });
}

void TimeRushLevelGrid::SetOverflow(int overflowCount) {
    if (!grid) return;
    // With height 9 and overflowCount 2, rows 7 and 8 are marked, since 2 + 7 reaches 9. A count
    // of 0 marks nothing.
    for (int x = 0; x < gridWidth; ++x)
        for (int y = 0; y < gridHeight; ++y) grid->GetGridObject(x, y)->SetOverflow(overflowCount + y >= gridHeight);
}

void TimeRushLevelGrid::ClearOverflow() {
    if (!grid) return;
    for (int x = 0; x < gridWidth; ++x)
        for (int y = 0; y < gridHeight; ++y) grid->GetGridObject(x, y)->SetOverflow(false);
}

bool TimeRushLevelGrid::IsTopRowEmpty() const {
    for (int x = 0; x < gridWidth; ++x)
        if (GemGridPosition* cell = grid->GetGridObject(x, gridHeight - 1); cell && !cell->IsEmpty()) return false;
    return true;
}

// Half of width - 1 cells leads from the first cell to the middle: 3 cells for width 7, 3.5 for
// width 8. Needs the growth grid to exist.
Engine::Vector3 TimeRushLevelGrid::GetOrigin() const {
    const float shift = static_cast<float>(growupGrid->GetWidth() - 1) * 0.5f * growupGrid->GetCellSize();
    return growupGrid->GetOrigin() + Engine::Vector3(shift, 0, 0);
}

}  // namespace Corvane
