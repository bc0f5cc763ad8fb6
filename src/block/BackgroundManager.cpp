/*
 * Keeps the puzzle board's cells, converts world points to cells, tests whether a piece fits,
 * fills and clears cells, and tints a preview of a drop. InitializeBackground has to come first:
 * it sizes the cells and counts, then gives the cells their sprites. Given only a piece, the fit
 * test, the fill and the preview all start from the world position of its top-left matrix cell.
 * GetFilledRows and GetFilledColumns should both be read before OnEliminateRowsAndColumns, since
 * emptying a row also opens the columns crossing it. SetGridValue keeps the row and column counts
 * in step with the cells, and the preview relies on them.
 */
#include "block/BackgroundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"

namespace Corvane {

// The sprite's colour at this moment becomes the one a cleared cell returns to, so the object must
// not be tinted yet. Without an object or renderer all three colours start white.
void BackgroundBlock::SetBlock(Engine::GameObject* object) {
    block = object;
    render = object ? object->GetComponent<Engine::SpriteRenderer>() : nullptr;
    Engine::Color current = render ? render->color : Engine::Color::White();
    initColor = current;
    color = current;
    shown_ = current;
}

// shown_ is recorded even without a renderer, so ShownColor still answers for a cell that has no
// sprite.
void BackgroundBlock::Show(Engine::Color c) {
    shown_ = c;
    if (render) render->color = c;
}

void BackgroundBlock::SetColor(Engine::Color c) {
    color = c;
    Show(c);
}
void BackgroundBlock::SetSelectColor(Engine::Color c) { Show(c); }
// Goes through SetColor so that the stored colour is replaced too; otherwise the next
// ResetSelectColor would bring the old piece's colour back.
void BackgroundBlock::ResetInitColor() { SetColor(initColor); }
void BackgroundBlock::ResetSelectColor() { Show(color); }
Engine::Color BackgroundBlock::ShownColor() const { return shown_; }

bool BackgroundManager::Inside(int row, int col) const {
    return row >= 0 && col >= 0 && row < static_cast<int>(Grid.size()) &&
           col < static_cast<int>(Grid[static_cast<size_t>(row)].size());
}

// The cells are created only while Grid is empty. A later call keeps them and their sprites and
// just zeroes the values, so changing the row or column setting afterwards resizes the counts but
// not Grid.
void BackgroundManager::InitializeGridMatrix() {
    RowSetCount.assign(static_cast<size_t>(gridRowSize), 0);
    ColumnSetCount.assign(static_cast<size_t>(gridColumnSize), 0);
    if (Grid.empty()) {
        Grid.resize(static_cast<size_t>(gridRowSize));
        for (auto& row : Grid) row.resize(static_cast<size_t>(gridColumnSize));
    }
    for (auto& row : Grid)
        for (auto& cell : row) {
            if (!cell) cell = std::make_unique<BackgroundBlock>();
            cell->Value = 0;
        }
}

// Steps one pitch per cell, right for columns and down for rows. With 8 by 8 cells, size 1 and
// spacing 1, the pitch is 2: cell (0, 0) is centred at (-7.5, 7.5) and cell (7, 7) at (6.5, -6.5).
// GetBlockIndicesAtPosition inverts this formula, so the two must change together.
Engine::Vector2 BackgroundManager::CellLocalCentre(int row, int col) const {
    float s = gridBlockSize, p = Pitch();
    return {s / 2 - p * static_cast<float>(gridColumnSize) / 2 + p * static_cast<float>(col),
            p * static_cast<float>(gridRowSize) / 2 - s / 2 - p * static_cast<float>(row)};
}

void BackgroundManager::CreateBackground() {
    Engine::Vector3 board = transform().position();
    for (int i = 0; i < static_cast<int>(Grid.size()); ++i)
        for (int j = 0; j < static_cast<int>(Grid[static_cast<size_t>(i)].size()); ++j) {
            auto& cell = Grid[static_cast<size_t>(i)][static_cast<size_t>(j)];
            Engine::Vector2 c = CellLocalCentre(i, j);
            Engine::Vector3 world{c.x, board.y + c.y, board.z};
            if (!cell->block) {
                Engine::GameObject* object = gridBlockTemplate.Instantiate(&transform());
                // The cell keeps a null block here, so the next CreateBackground tries it again.
                if (!object) continue;
                object->transform.localRotation = 0;
                object->transform.SetPosition(world);
                cell->SetBlock(object);
            } else {
                // An existing sprite is only moved. Calling SetBlock again would take its present
                // colour, perhaps a placed piece's, as the initial one.
                cell->block->transform.SetPosition(world);
            }
        }
}

void BackgroundManager::UpdateBackgroundSize() {
    if (!backgroundObj) return;
    float g = gridSpacing, s = gridBlockSize;
    auto& scale = backgroundObj->transform.localScale;
    // The cells and the gaps between them take n sizes and n - 1 spacings; the + 3 adds four more
    // spacings as a margin. Eight columns of size 1 and spacing 1 span 15, and the scale becomes
    // 19.
    scale.x = g * static_cast<float>(gridColumnSize + 3) + s * static_cast<float>(gridColumnSize);
    scale.y = g * static_cast<float>(gridRowSize + 3) + s * static_cast<float>(gridRowSize);
}

void BackgroundManager::InitializeBackground() {
    InitializeGridMatrix();
    InitializeBlocks();
}

void BackgroundManager::InitializeBlocks() {
    CreateBackground();
    UpdateBackgroundSize();
}

// Values are written directly rather than through SetGridValue, which is why both count arrays are
// zeroed here as well.
void BackgroundManager::ResetBackground() {
    ResetRowCount();
    ResetColumnCount();
    for (auto& row : Grid)
        for (auto& cell : row) {
            cell->ResetInitColor();
            cell->Value = 0;
        }
}

void BackgroundManager::ResetRowCount() { std::fill(RowSetCount.begin(), RowSetCount.end(), 0); }
void BackgroundManager::ResetColumnCount() { std::fill(ColumnSetCount.begin(), ColumnSetCount.end(), 0); }

// Cells outside the board are ignored. Counts move only when a cell changes between empty and
// filled, so writing the same value twice, or one non-zero value over another, leaves them alone.
void BackgroundManager::SetGridValue(int row, int col, int value) {
    if (!Inside(row, col)) return;
    auto& cell = *Grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (value != cell.Value && row < static_cast<int>(RowSetCount.size()) &&
        col < static_cast<int>(ColumnSetCount.size())) {
        int& r = RowSetCount[static_cast<size_t>(row)];
        int& c = ColumnSetCount[static_cast<size_t>(col)];
        if (value != 0) {
            // Only an empty cell turning filled adds to the counts.
            if (cell.Value == 0) {
                // A row holds at most gridColumnSize filled cells and a column at most
                // gridRowSize, hence the crossed limits.
                r = std::min(r + 1, gridColumnSize);
                c = std::min(c + 1, gridRowSize);
            }
        } else {
            r = std::max(r - 1, 0);
            c = std::max(c - 1, 0);
        }
    }
    cell.Value = value;
}

// The -1 outside the board differs from 0, so CanPlaceBlockAtPosition treats such a cell as taken.
int BackgroundManager::GetGridValue(int row, int col) const {
    return Inside(row, col) ? Grid[static_cast<size_t>(row)][static_cast<size_t>(col)]->Value : -1;
}

BackgroundBlock* BackgroundManager::GetGridBlock(int row, int col) const {
    return Inside(row, col) ? Grid[static_cast<size_t>(row)][static_cast<size_t>(col)].get() : nullptr;
}

Engine::Color BackgroundManager::GetColor(int row, int col) const {
    auto* cell = GetGridBlock(row, col);
    return cell ? cell->GetColor() : Engine::Color::White();
}

Engine::Vector3 BackgroundManager::GetGridPosition(int row, int col) const {
    Engine::Vector2 c = CellLocalCentre(row, col);
    return {c.x, c.y, transform().position().z};
}

// Stores the colour as well as showing it, so it outlasts a preview; SetBlockSelectedColor below
// only shows one.
void BackgroundManager::SetBlockColor(int row, int col, Engine::Color colour) {
    if (auto* cell = GetGridBlock(row, col)) cell->SetColor(colour);
}

void BackgroundManager::ResetInitColor(int row, int col) {
    if (auto* cell = GetGridBlock(row, col)) cell->ResetInitColor();
}

void BackgroundManager::SetBlockSelectedColor(GridIndex index, Engine::Color colour, float alpha) {
    if (auto* cell = GetGridBlock(index.first, index.second)) {
        colour.a = alpha;
        cell->SetSelectColor(colour);
    }
}

void BackgroundManager::ResetSelectGridColor(GridIndex index) {
    if (auto* cell = GetGridBlock(index.first, index.second)) cell->ResetSelectColor();
}

GridIndex BackgroundManager::GetBlockIndicesAtPosition(Engine::Vector3 worldPosition) const {
    Engine::Vector3 local = transform().InverseTransformPoint(worldPosition);
    float s = gridBlockSize, p = Pitch();
    float rows = static_cast<float>(gridRowSize), cols = static_cast<float>(gridColumnSize);
    // Solves CellLocalCentre for the index. With the default sizes, local y = 3.5 gives (8 - 0.5 -
    // 3.5) / 2 = 2, the third row.
    float row = (p * rows / 2 - s / 2 - local.y) / p;
    float column = (local.x - (s / 2 - p * cols / 2)) / p;
    // A zero pitch can give NaN, which would pass every comparison below and then be cast to int.
    if (!std::isfinite(row) || !std::isfinite(column)) return {-1, -1};
    // Halves go to the even neighbour.
    float r = std::nearbyint(row), c = std::nearbyint(column);
    // Tested after rounding, so a point up to half a pitch outside the first centre still counts:
    // -0.4 becomes row 0, while 7.6 becomes 8 and is refused on an 8-row board.
    if (r < 0 || c < 0 || r >= rows || c >= cols) return {-1, -1};
    return {static_cast<int>(r), static_cast<int>(c)};
}

bool BackgroundManager::CanPlaceBlock(const Block& piece) const {
    GridIndex at = GetBlockIndicesAtPosition(piece.GetStartBlockWorldPosition());
    if (at.first == -1 && at.second == -1) return false;
    return CanPlaceBlock(piece, at.first, at.second);
}

bool BackgroundManager::CanPlaceBlock(const Block& piece, int startRow, int startColumn) const {
    if (!IsBlockMatrixWithinBounds(piece.GetCurrentBlock(), startRow, startColumn)) return false;
    return CanPlaceBlockAtPosition(piece.GetCurrentBlock(), startRow, startColumn);
}

// Checks only the bottom and right edges. A negative start is left to CanPlaceBlockAtPosition,
// where a filled cell off the board reads as -1 and fails.
bool BackgroundManager::IsBlockMatrixWithinBounds(const BlockMatrix& matrix, int row, int col) const {
    return row + MatrixRows(matrix) <= gridRowSize && col + MatrixWidth(matrix) <= gridColumnSize;
}

bool BackgroundManager::CanPlaceBlockAtPosition(const BlockMatrix& matrix, int startRow, int startCol) const {
    if (!matrix) return false;
    for (int i = 0; i < MatrixRows(matrix); ++i) {
        const auto& line = (*matrix)[static_cast<size_t>(i)];
        for (int j = 0; j < static_cast<int>(line.size()); ++j) {
            // Holes in the shape may lie over filled cells; only entries equal to 1 need an empty
            // cell beneath.
            if (line[static_cast<size_t>(j)] != 1) continue;
            if (GetGridValue(startRow + i, startCol + j) != 0) return false;
        }
    }
    return true;
}

// Tries each cell as the top-left corner and stops at the first fit. Only the piece's present
// rotation is tried.
bool BackgroundManager::CanPlaceAnyBlock(const Block& piece) const {
    const BlockMatrix& m = piece.GetCurrentBlock();
    for (int r = 0; r < gridRowSize; ++r)
        for (int c = 0; c < gridColumnSize; ++c)
            if (IsBlockMatrixWithinBounds(m, r, c) && CanPlaceBlockAtPosition(m, r, c)) return true;
    return false;
}

// Does not test the fit itself, so call CanPlaceBlock first: a cell already filled would take the
// new colour without changing the counts.
void BackgroundManager::FillGridMatrixFromBlock(const Block& piece) {
    GridIndex at = GetBlockIndicesAtPosition(piece.GetStartBlockWorldPosition());
    if (at.first == -1 && at.second == -1) {
        Engine::Log::Error("Block is not within grid boundaries.");
        return;
    }
    for (int i = 0; i < piece.GetRowLength(); ++i)
        for (int j = 0; j < piece.GetColumnLength(); ++j) {
            if (piece.CellValue(i, j) != 1) continue;
            SetGridValue(at.first + i, at.second + j, 1);
            SetBlockColor(at.first + i, at.second + j, piece.GetBlockColor());
        }
}

std::vector<int> BackgroundManager::GetFilledRows() const {
    std::vector<int> rows;
    for (int r = 0; r < static_cast<int>(Grid.size()); ++r) {
        // Starts false for a row without cells, which would otherwise pass as full.
        bool full = !Grid[static_cast<size_t>(r)].empty();
        for (auto& cell : Grid[static_cast<size_t>(r)]) full = full && cell->Value != 0;
        if (full) rows.push_back(r);
    }
    return rows;
}

std::vector<int> BackgroundManager::GetFilledColumns() const {
    std::vector<int> columns;
    if (Grid.empty()) return columns;
    for (int c = 0; c < static_cast<int>(Grid[0].size()); ++c) {
        bool full = true;
        for (int r = 0; r < static_cast<int>(Grid.size()) && full; ++r) full = GetGridValue(r, c) != 0;
        if (full) columns.push_back(c);
    }
    return columns;
}

// A cell where a cleared row and column cross is visited twice. The second SetGridValue finds it
// already 0 and leaves the counts alone, so nothing is subtracted twice.
void BackgroundManager::OnEliminateRowsAndColumns(const std::vector<int>& filledRows,
                                                  const std::vector<int>& filledColumns) {
    for (int r : filledRows)
        for (int c = 0; c < gridColumnSize; ++c) {
            ResetInitColor(r, c);
            SetGridValue(r, c, 0);
        }
    for (int c : filledColumns)
        for (int r = 0; r < gridRowSize; ++r) {
            ResetInitColor(r, c);
            SetGridValue(r, c, 0);
        }
}

void BackgroundManager::SetSelectedGridFromBlock(const Block& piece) {
    GridIndex at = GetBlockIndicesAtPosition(piece.GetStartBlockWorldPosition());
    if (at.first == -1 && at.second == -1) {
        Engine::Log::Error("Block is not within grid boundaries.");
        return;
    }
    SetSelectedGridFromBlock(piece, at.first, at.second);
}

// Tints the whole line where the drop would complete a row or column, and otherwise just the
// piece's own cells. Tints are added to selectedGridIndices without removing earlier ones, so call
// ClearSelectedGrids before previewing another position.
void BackgroundManager::SetSelectedGridFromBlock(const Block& piece, int startRow, int startColumn) {
    Engine::Color colour = piece.GetBlockColor();
    // Holds columns of the piece, not of the board, so a column already tinted is not listed again
    // for each lower cell.
    std::vector<int> shownColumns;
    for (int r = 0; r < piece.GetRowLength(); ++r)
        for (int c = 0; c < piece.GetColumnLength(); ++c) {
            if (piece.CellValue(r, c) != 1) continue;
            if (std::find(shownColumns.begin(), shownColumns.end(), c) != shownColumns.end()) continue;
            if (WillGridRowFullByPutBlockOnRow(piece, r, startRow + r)) {
                SetGridRowSelected(startRow + r, colour);
                break;
            }
            if (WillGridColumnFullByPutBlockOnColumn(piece, c, startColumn + c)) {
                SetGridColSelected(startColumn + c, colour);
                shownColumns.push_back(c);
            } else {
                SetBlockSelected(startRow + r, startColumn + c, colour);
            }
        }
}

// Adds the piece's cells in that row to those already on the board: 5 filled and 3 coming reach 8
// of 8. The sum is right only where the piece fits, because an overlapped cell would count twice.
bool BackgroundManager::WillGridRowFullByPutBlockOnRow(const Block& piece, int row, int gridRow) const {
    if (gridRow < 0 || gridRow >= static_cast<int>(RowSetCount.size())) return false;
    return RowSetCount[static_cast<size_t>(gridRow)] + piece.GetRowFilledCount(row) >= gridColumnSize;
}

bool BackgroundManager::WillGridColumnFullByPutBlockOnColumn(const Block& piece, int col, int gridColumn) const {
    if (gridColumn < 0 || gridColumn >= static_cast<int>(ColumnSetCount.size())) return false;
    return ColumnSetCount[static_cast<size_t>(gridColumn)] + piece.GetColumnFilledCount(col) >= gridRowSize;
}

// The index is recorded even if it is off the board or already listed; clearing ignores the first
// and merely repeats the second.
void BackgroundManager::SetBlockSelected(int row, int col, Engine::Color colour) {
    SetBlockSelectedColor({row, col}, colour, selectedColorAlpha);
    selectedGridIndices.emplace_back(row, col);
}

void BackgroundManager::SetGridRowSelected(int row, Engine::Color colour) {
    for (int c = 0; c < gridColumnSize; ++c) SetBlockSelected(row, c, colour);
}

void BackgroundManager::SetGridColSelected(int col, Engine::Color colour) {
    for (int r = 0; r < gridRowSize; ++r) SetBlockSelected(r, col, colour);
}

// Returns to each cell's stored colour, not its initial one, so cells filled since the preview
// show the placed piece's colour.
void BackgroundManager::ClearSelectedGrids() {
    for (const auto& index : selectedGridIndices) ResetSelectGridColor(index);
    selectedGridIndices.clear();
}

// Reads the cells themselves rather than the row counts.
int BackgroundManager::FilledCount() const {
    int n = 0;
    for (auto& row : Grid)
        for (auto& cell : row) n += cell->Value != 0 ? 1 : 0;
    return n;
}

}  // namespace Corvane
