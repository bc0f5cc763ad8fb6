/*
 * Keeps a level's gem board, finds groups of connected gems of one kind, removes gems and closes
 * the gaps by moving gems down or sideways. The cells stay where they are while gems, held by
 * shared pointers, pass from cell to cell; a move updates the gem's own coordinates and both
 * cells. CreateLevelGrid has to run first, since several methods use the grid without a check. The
 * sideways moves judge a column by its bottom cell alone, so they belong after
 * FallGemsDownToEmptyPositions. Removing or changing a gem also tells glimmerVisual when one is
 * set.
 */
#include "board/BaseLevelGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "visual/GlimmerVisual.h"

namespace Corvane {

// Both events are static and so shared by all grids; a handler is not told which grid or cell
// raised them.
Engine::Event<> BaseLevelGrid::OnAnyGemDestory;
Engine::Event<int> BaseLevelGrid::OnGemBulkDestory;

void BaseLevelGrid::CreateLevelGrid(int width, int height, const CreateGemGridPositionFunc& CreateGemGridPosition) {
    gridWidth = width;
    gridHeight = height;
    // Centres the board on x = 0 and on y = yOffset. With width 4 and cellSize 1, x is 0.5 - 2 =
    // -1.5, so the column centres lie at -1.5, -0.5, 0.5 and 1.5.
    Engine::Vector3 origin{cellSize / 2 + (-static_cast<float>(width) * cellSize) / 2,
                           cellSize / 2 + (-static_cast<float>(height) * cellSize) / 2 + yOffset, 0};
    grid = GemGridSystem::Create(width, height, cellSize, origin, CreateGemGridPosition);
    if (glimmerVisual) glimmerVisual->ResetVisualMap();
}

// A separate step after CreateLevelGrid, which only resets the visual map. Without a grid or a
// visual it does nothing.
void BaseLevelGrid::CreateGemGridVisualAsync() {
    if (glimmerVisual && grid) glimmerVisual->CreateGemGridVisualAsync(grid);
}

// True also promises that the grid exists; HasMatchableGems relies on this before it calls
// IsEmpty, which checks nothing.
bool BaseLevelGrid::IsValidPosition(int x, int y) const {
    return grid && x >= 0 && y >= 0 && x < grid->GetWidth() && y < grid->GetHeight();
}

GemGridPosition* BaseLevelGrid::GetGemGridPosition(int x, int y) const {
    return grid ? grid->GetGridObject(x, y) : nullptr;
}

// Null stands for no grid, no cell or an empty cell, so two empty cells compare as the same kind.
const GemSO* BaseLevelGrid::GetGemSO(int x, int y) const {
    GemGridPosition* cell = GetGemGridPosition(x, y);
    if (!cell || cell->IsEmpty()) return nullptr;
    return cell->GetGemGrid()->GetGem();
}

bool BaseLevelGrid::IsEmpty(int x, int y) const { return grid->GetGridObject(x, y)->IsEmpty(); }

void BaseLevelGrid::GetXY(Engine::Vector3 worldPosition, int& x, int& y) const { grid->GetXY(worldPosition, x, y); }

std::vector<GemGridPosition*> BaseLevelGrid::GetAllMatchGemGridPositions(int x, int y) const {
    std::vector<GemGridPosition*> matchList;
    GetAllMatchGemGridPositions(matchList, x, y);
    return matchList;
}

void BaseLevelGrid::GetAllMatchGemGridPositions(std::vector<GemGridPosition*>& matchList, int x, int y) const {
    if (!grid) return;
    // Membership of the list as a cell mask; cells already in a caller's list count as visited.
    const int w = grid->GetWidth();
    // A member reused to spare an allocation per search, so two searches on the same grid object
    // must not overlap.
    std::vector<char>& inList = searchMask_;
    inList.assign(static_cast<size_t>(std::max(0, w * grid->GetHeight())), 0);
    // Cells of another grid are left out, because their coordinates would mark the wrong entry.
    // The index is y * w + x: on a grid 5 wide, cell (2, 3) is entry 17.
    for (GemGridPosition* cell : matchList)
        if (cell && cell->grid == grid.get()) inList[static_cast<size_t>(cell->y * w + cell->x)] = 1;
    SearchGroup(matchList, inList, x, y);
}

// A recursive flood fill that adds the start cell and then each unvisited neighbour of the same
// kind. From an empty cell it spreads over connected empty cells, which is why HasMatchableGems
// rules that case out first. The recursion can go as deep as the group has cells.
void BaseLevelGrid::SearchGroup(std::vector<GemGridPosition*>& matchList, std::vector<char>& inList, int x,
                                int y) const {
    const GemSO* kind = GetGemSO(x, y);
    GemGridPosition* cell = grid->GetGridObject(x, y);
    matchList.push_back(cell);
    if (!cell) return;
    const int w = grid->GetWidth();
    const int h = grid->GetHeight();
    // Marked before the neighbours are visited; otherwise two cells of one kind would keep calling
    // each other.
    inList[static_cast<size_t>(y * w + x)] = 1;
    for (const Offset& dir : MOVE_DIRS) {
        const int nx = x + dir.dx;
        const int ny = y + dir.dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && GetGemSO(nx, ny) == kind &&
            !inList[static_cast<size_t>(ny * w + nx)])
            SearchGroup(matchList, inList, nx, ny);
    }
}

// The start cell counts towards minCount: a gem with two connected gems of its kind passes for 3
// but not for 4. The result list is a reused member, hence the clear.
bool BaseLevelGrid::HasMatchableGems(int x, int y, int minCount) const {
    if (!IsValidPosition(x, y) || IsEmpty(x, y)) return false;
    searchGroup_.clear();
    GetAllMatchGemGridPositions(searchGroup_, x, y);
    return static_cast<int>(searchGroup_.size()) >= minCount;
}

bool BaseLevelGrid::IsOutOfMatch(int matchLimitCount) const {
    if (!grid) return true;
    if (matchLimitCount <= 2) {
        // A group of two or more is there exactly when two neighbours share a kind (one of them
        // holding a gem), so one pass over each cell's right and upper neighbour answers it.
        const int w = grid->GetWidth(), h = grid->GetHeight();
        // `occupied` is reported apart from the kind because a gem may have no GemSO, and its null
        // would then look like an empty cell.
        auto kindAt = [this](int x, int y, bool& occupied) -> const GemSO* {
            GemGridPosition* cell = grid->GetGridObject(x, y);
            occupied = cell && !cell->IsEmpty();
            return occupied ? cell->GetGemGrid()->GetGem() : nullptr;
        };
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                bool occupied = false, rightOccupied = false, upOccupied = false;
                const GemSO* kind = kindAt(x, y, occupied);
                // With a limit of 1 or less, a single gem is already a match.
                if (occupied && matchLimitCount <= 1) return false;
                // Left and lower neighbours need no test: the pair (1, 0) and (2, 0) is compared
                // once, from (1, 0). Two empty cells share a null kind, and the occupied flags
                // keep them from counting as a pair.
                if (x + 1 < w && kindAt(x + 1, y, rightOccupied) == kind && (occupied || rightOccupied)) return false;
                if (y + 1 < h && kindAt(x, y + 1, upOccupied) == kind && (occupied || upOccupied)) return false;
            }
        return true;
    }
    // From 3 upwards a matching pair proves nothing, so whole groups are counted until one is
    // large enough.
    for (int y = 0; y < grid->GetHeight(); ++y)
        for (int x = 0; x < grid->GetWidth(); ++x)
            if (HasMatchableGems(x, y, matchLimitCount)) return false;
    return true;
}

LevelGridInfo BaseLevelGrid::GetLevelGridInfo() const {
    LevelGridInfo info;
    for (GemGridPosition* cell : GetNonEmptyGemGridPositionList()) {
        info.topY = std::max(info.topY, cell->y);
        // A gem without a GemSO is listed as an ordinary gem. topY takes in props as well.
        if (cell->GetGemGrid()->GetGem() && cell->GetGemGrid()->GetGem()->isProps)
            info.propsGemGridPositionList.push_back(cell);
        else
            info.gemGridPositionList.push_back(cell);
    }
    return info;
}

// The order is column by column, each from the bottom up: (0, 0), (0, 1) and so on before x = 1.
std::vector<GemGridPosition*> BaseLevelGrid::GetNonEmptyGemGridPositionList() const {
    std::vector<GemGridPosition*> list;
    if (!grid) return list;
    for (int x = 0; x < grid->GetWidth(); ++x)
        for (int y = 0; y < grid->GetHeight(); ++y)
            if (GemGridPosition* cell = grid->GetGridObject(x, y); !cell->IsEmpty()) list.push_back(cell);
    return list;
}

// Kinds are compared by pointer, so an equal copy of a GemSO does not match. The result follows
// board order, not the order of gemSOArray.
std::vector<GemGridPosition*> BaseLevelGrid::FindSameGemGridPositionList(
    const std::vector<const GemSO*>& gemSOArray) const {
    std::vector<GemGridPosition*> list;
    for (GemGridPosition* cell : GetNonEmptyGemGridPositionList())
        if (std::find(gemSOArray.begin(), gemSOArray.end(), cell->GetGemGrid()->GetGem()) != gemSOArray.end())
            list.push_back(cell);
    return list;
}

void BaseLevelGrid::RemoveGem(GemGridPosition* cell) {
    if (!cell || cell->IsEmpty()) {
        // A caller bug; skipping keeps the board consistent instead of crashing on a missing gem.
        std::string line = "DestoryGemGridPosition on an empty cell";
        if (cell) line.append(" ").append(cell->ToString());
        Engine::Log::Error(line);
        return;
    }
    // This local pointer keeps the gem alive until the cell and the visual have both finished with
    // it.
    std::shared_ptr<GemGrid> gem = cell->GetGemGrid();
    cell->DestoryGem();
    if (glimmerVisual) glimmerVisual->RemoveGemGrid(gem, true);
    cell->ClearGemGrid();
}

// Raises one event for the whole batch and none per gem. The number is the length of the list,
// including entries that RemoveGem skipped.
void BaseLevelGrid::DestoryGemGridPosition(const std::vector<GemGridPosition*>& gemGridPositionList) {
    for (GemGridPosition* cell : gemGridPositionList) RemoveGem(cell);
    OnGemBulkDestory.Raise(static_cast<int>(gemGridPositionList.size()));
}

void BaseLevelGrid::DestoryGemGridPosition(GemGridPosition* gemGridPosition) {
    RemoveGem(gemGridPosition);
    OnAnyGemDestory.Raise();
}

bool BaseLevelGrid::FallGemsDownToEmptyPositions() {
    if (!grid) return false;
    bool moved = false;
    for (int x = 0; x < gridWidth; ++x) {
        // Going upwards lets lower gems settle first. With gems at y = 2 and y = 4, the first
        // drops to 0, then the second finds 3, 2 and 1 empty and stops at 1.
        for (int y = 0; y < gridHeight; ++y) {
            GemGridPosition* cell = grid->GetGridObject(x, y);
            if (!cell || cell->IsEmpty() || y == 0) continue;
            int cy = y;
            while (cy - 1 >= 0 && grid->GetGridObject(x, cy - 1)->IsEmpty()) {
                GemGridPosition* upper = grid->GetGridObject(x, cy);
                GemGridPosition* lower = grid->GetGridObject(x, cy - 1);
                std::shared_ptr<GemGrid> gem = upper->GetGemGrid();
                gem->SetGemXY(x, cy - 1);
                lower->SetGemGrid(gem);
                upper->ClearGemGrid();
                --cy;
                moved = true;
            }
        }
    }
    return moved;
}

// Looks at the bottom cell only, which is enough once gems have fallen. A column without a cell
// counts as empty, so callers must keep x in range themselves.
bool BaseLevelGrid::IsColumnEmpty(int x) const {
    GemGridPosition* bottom = GetGemGridPosition(x, 0);
    return !bottom || bottom->IsEmpty();
}

void BaseLevelGrid::MoveColumnToEmptyColumn(int x, int emptyX) {
    if (x < 0 || x >= gridWidth || emptyX < 0 || emptyX >= gridWidth || x == emptyX || !grid) {
        std::string line = "无效参数 ";
        line.append(std::to_string(x)).append(" => ").append(std::to_string(emptyX));
        Engine::Log::Error(line);
        return;
    }
    for (int y = 0; y < gridHeight; ++y) {
        GemGridPosition* from = grid->GetGridObject(x, y);
        // In a settled column nothing lies above the first gap. The target column should be empty,
        // because its cells are overwritten.
        if (from->IsEmpty()) break;
        std::shared_ptr<GemGrid> gem = from->GetGemGrid();
        gem->SetGemXY(emptyX, y);
        grid->GetGridObject(emptyX, y)->SetGemGrid(gem);
        from->ClearGemGrid();
    }
}

// Packs columns to the left, starting at 1 since column 0 has nowhere to go. With columns 2 and 3
// filled out of four, 2 moves to 0 and then 3 moves to 1.
bool BaseLevelGrid::FallGemsMergeToEmptyPositions() {
    bool moved = false;
    for (int x = 1; x < gridWidth; ++x) {
        if (IsColumnEmpty(x)) continue;
        int c = x;
        while (IsColumnEmpty(c - 1)) {
            MoveColumnToEmptyColumn(c, c - 1);
            moved = true;
            // Stops at the left edge, so that column -1 is never tested.
            if (c - 1 == 0) break;
            --c;
        }
    }
    return moved;
}

// Works on columns startX to endX - 1, from right to left, so the columns nearest the edge settle
// first. For the range 0 to 4 with columns 0 and 1 filled, 1 moves to 3 and then 0 moves to 2.
bool BaseLevelGrid::FallGemMergeToRightEmtpyPosition(int startX, int endX) {
    bool moved = false;
    for (int i = endX - 2; i >= startX; --i) {
        if (IsColumnEmpty(i)) continue;
        for (int k = 0; i + 1 + k <= endX - 1 && IsColumnEmpty(i + 1 + k); ++k) {
            MoveColumnToEmptyColumn(i + k, i + 1 + k);
            moved = true;
        }
    }
    return moved;
}

// The mirror image: goes from left to right and never moves a column below startX.
bool BaseLevelGrid::FallGemMergeToLeftEmptyPosition(int startX, int endX) {
    bool moved = false;
    for (int i = startX; i < endX; ++i) {
        if (IsColumnEmpty(i)) continue;
        for (int e = i - 1; e >= startX && IsColumnEmpty(e); --e) {
            MoveColumnToEmptyColumn(e + 1, e);
            moved = true;
        }
    }
    return moved;
}

bool BaseLevelGrid::FallGemMergeToMiddlePosition() {
    // With gridWidth 7, half is 3: columns 0 to 2 pack to the right and 3 to 6 to the left, so
    // gaps end up at the outer edges.
    const int half = gridWidth / 2;
    // Both results are stored before they are combined; calling the two inside the || would skip
    // the left merge whenever the right one moved something.
    const bool right = FallGemMergeToRightEmtpyPosition(0, half);
    const bool left = FallGemMergeToLeftEmptyPosition(half, gridWidth);
    return right || left;
}

// Puts a new gem in the cell instead of editing the old one, and hands both to the visual. The
// position must be on the grid, as the cell is not checked; no destroy event is raised here.
void BaseLevelGrid::ChangeGemSO(int x, int y, const GemSO* newGemSO) {
    GemGridPosition* cell = GetGemGridPosition(x, y);
    std::shared_ptr<GemGrid> old = cell->GetGemGrid();
    auto replacement = std::make_shared<GemGrid>(*grid, newGemSO, x, y);
    cell->SetGemGrid(replacement);
    if (glimmerVisual) glimmerVisual->ChangeGemGrid(old, replacement);
}

// Both cells must hold a gem, since both are dereferenced.
void BaseLevelGrid::SwapGemGridPositionGemGrid(GemGridPosition* leftGemGridPosition,
                                                GemGridPosition* rightGemGridPosition) {
    std::shared_ptr<GemGrid> a = leftGemGridPosition->GetGemGrid();
    std::shared_ptr<GemGrid> b = rightGemGridPosition->GetGemGrid();
    // Saved first, because the next SetGemXY overwrites them and b would otherwise be given its
    // own position back.
    const int ax = a->GetX();
    const int ay = a->GetY();
    a->SetGemXY(b->GetX(), b->GetY());
    b->SetGemXY(ax, ay);
    leftGemGridPosition->SetGemGrid(b);
    rightGemGridPosition->SetGemGrid(a);
}

}  // namespace Corvane
