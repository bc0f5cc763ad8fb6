/*
 * Holds the board as a grid of cells, each pairing a value with an optional sprite and three
 * colours: the initial one, the stored one and the one on screen. A preview changes only the last,
 * so it can be undone without remembering what it covered. BackgroundManager owns the cells and
 * keeps filled counts per row and column beside them. Its size and spacing fields should be set
 * before InitializeBackground, which builds the grid from them.
 */
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "block/Block.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace Engine {
class SpriteRenderer;
}

namespace Corvane {

// (row, column) of a board cell; (−1, −1) means none.
using GridIndex = std::pair<int, int>;

// One board cell: its value and the colours of its sprite.
class BackgroundBlock {
public:
    // 0 is empty and any other value counts as filled; a placed piece writes 1.
    int Value = 0;
    Engine::GameObject* block = nullptr;
    // Null when the object has no renderer; the colours are still tracked then.
    Engine::SpriteRenderer* render = nullptr;
    Engine::Color initColor = Engine::Color::White();
    // What the cell goes back to when a preview ends.
    Engine::Color color = Engine::Color::White();

    Engine::GameObject* Block() const { return block; }
    void SetBlock(Engine::GameObject* object);
    // Gives the stored colour, so a running preview does not affect it.
    Engine::Color GetColor() const { return color; }
    void SetColor(Engine::Color c);
    // Shows a colour without storing it (the drag preview).
    void SetSelectColor(Engine::Color c);
    void ResetInitColor();
    void ResetSelectColor();
    // The colour on screen right now.
    Engine::Color ShownColor() const;

private:
    void Show(Engine::Color c);
    Engine::Color shown_ = Engine::Color::White();
};

// The block-puzzle board: cell sprites, world-to-cell conversion, fitting, filling, line
// clearing and the drag preview. Rows count from the top, columns from the left.
class BackgroundManager : public Engine::Component {
public:
    // Its renderer's colour becomes the initial colour of each cell made from it.
    Engine::Prefab gridBlockTemplate;
    int gridRowSize = 8;
    int gridColumnSize = 8;
    float gridSpacing = 1;
    float gridBlockSize = 1;
    // Indexed [row][column]. Cells are held by pointer, so an address from GetGridBlock stays good
    // until the grid is rebuilt or destroyed.
    std::vector<std::vector<std::unique_ptr<BackgroundBlock>>> Grid;
    // Cells tinted by the current preview; one may appear twice where a row and a column cross.
    std::vector<GridIndex> selectedGridIndices;
    float selectedColorAlpha = 0.5f;
    // Filled cells per row. Change cells through SetGridValue, since writing Value directly leaves
    // this and ColumnSetCount behind.
    std::vector<int> RowSetCount;
    std::vector<int> ColumnSetCount;
    // Optional; UpdateBackgroundSize does nothing without it.
    Engine::GameObject* backgroundObj = nullptr;

    void InitializeGridMatrix();
    void CreateBackground();
    void UpdateBackgroundSize();
    void InitializeBackground();
    void InitializeBlocks();
    void ResetBackground();
    void ResetRowCount();
    void ResetColumnCount();

    void SetGridValue(int row, int col, int value);
    int GetGridValue(int row, int col) const;
    BackgroundBlock* GetGridBlock(int row, int col) const;
    Engine::Color GetColor(int row, int col) const;
    Engine::Vector3 GetGridPosition(int row, int col) const;
    void SetBlockColor(int row, int col, Engine::Color colour);
    void ResetInitColor(int row, int col);
    void SetBlockSelectedColor(GridIndex index, Engine::Color colour, float alpha);
    void ResetSelectGridColor(GridIndex index);

    GridIndex GetBlockIndicesAtPosition(Engine::Vector3 worldPosition) const;
    bool CanPlaceBlock(const Block& piece) const;
    bool CanPlaceBlock(const Block& piece, int startRow, int startColumn) const;
    bool IsBlockMatrixWithinBounds(const BlockMatrix& matrix, int row, int col) const;
    bool CanPlaceBlockAtPosition(const BlockMatrix& matrix, int startRow, int startCol) const;
    bool CanPlaceAnyBlock(const Block& piece) const;

    void FillGridMatrixFromBlock(const Block& piece);
    std::vector<int> GetFilledRows() const;
    std::vector<int> GetFilledColumns() const;
    void OnEliminateRowsAndColumns(const std::vector<int>& filledRows, const std::vector<int>& filledColumns);

    void SetSelectedGridFromBlock(const Block& piece);
    void SetSelectedGridFromBlock(const Block& piece, int startRow, int startColumn);
    bool WillGridRowFullByPutBlockOnRow(const Block& piece, int row, int gridRow) const;
    bool WillGridColumnFullByPutBlockOnColumn(const Block& piece, int col, int gridColumn) const;
    void SetBlockSelected(int row, int col, Engine::Color colour);
    void SetGridRowSelected(int row, Engine::Color colour);
    void SetGridColSelected(int col, Engine::Color colour);
    void ClearSelectedGrids();

    // Filled cells on the whole board.
    int FilledCount() const;
    // Distance between neighbouring cell centres, used in both directions of the position
    // conversion.
    float Pitch() const { return gridBlockSize + gridSpacing; }
    // Cell centre in the board's local frame.
    Engine::Vector2 CellLocalCentre(int row, int col) const;

private:
    bool Inside(int row, int col) const;
    static int MatrixRows(const BlockMatrix& m) { return m ? static_cast<int>(m->size()) : 0; }
    // Takes the first row's length as the width, so the first row must be the longest.
    static int MatrixWidth(const BlockMatrix& m) { return m && !m->empty() ? static_cast<int>((*m)[0].size()) : 0; }
};

}  // namespace Corvane
