#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "board/GridSystem.h"
#include "platform/core/Math.h"

namespace Corvane {

struct GemSO;
class GemGridPosition;
using GemGridSystem = Utils::GridSystem<GemGridPosition>;

// A gem lying in a cell. Shared between its cell and its visual: identity is the object itself,
// kept through falls, merges and swaps; a kind change makes a new record.
class GemGrid {
public:
    GemGrid(GemGridSystem& grid, const GemSO* gem, int x, int y);

    // Counts the changes a gem's picture follows (a gem's cell or exchange mark, a cell's overflow
    // flag), on every board: a gem visual at rest sleeps until it moves on.
    static inline uint64_t changes = 0;

    std::weak_ptr<GemGridSystem> grid;  // weak: visuals keep the grid alive, the grid keeps its gems
    const GemSO* gem;
    int x;
    int y;
    bool destory = false;
    bool isExchange = false;

    // "x,y"
    std::string ToString() const;
    // Centre of the cell the gem occupies now; the origin if its grid is gone.
    Engine::Vector3 GetWorldPosition() const;
    const GemSO* GetGem() const { return gem; }
    void SetGemXY(int newX, int newY) {
        x = newX;
        y = newY;
        ++changes;
    }
    int GetX() const { return x; }
    int GetY() const { return y; }
    void SetHasDestory(bool value) { destory = value; }
    void SetExchange(bool value) {
        isExchange = value;
        ++changes;
    }
    bool IsExchange() const { return isExchange; }
    // The overflow flag of the cell the gem occupies at this moment.
    bool IsOverflow() const;
};

// One cell of a gem board, owned by its grid.
class GemGridPosition {
public:
    GemGridPosition(GemGridSystem& grid, int x, int y) : grid(&grid), x(x), y(y) {}

    GemGridSystem* grid;
    std::shared_ptr<GemGrid> gemGrid;
    int x;
    int y;
    bool isOverflow = false;
    std::optional<std::string> debugText;

    Engine::Vector3 GetWorldPosition() const { return grid->GetWorldPosition(x, y); }
    void SetGemGrid(std::shared_ptr<GemGrid> value) { gemGrid = std::move(value); }
    const std::shared_ptr<GemGrid>& GetGemGrid() const { return gemGrid; }
    void ClearGemGrid() { gemGrid.reset(); }
    bool IsEmpty() const { return gemGrid == nullptr; }
    // Marks the held gem removed; the caller clears the cell.
    void DestoryGem() { gemGrid->SetHasDestory(true); }
    bool IsOverflow() const { return isOverflow; }
    void SetOverflow(bool value) {
        if (isOverflow == value) return;
        isOverflow = value;
        ++GemGrid::changes;
    }
    int GetX() const { return x; }
    int GetY() const { return y; }
    // The debug text when set, else the gem's text form, else empty.
    std::string ToString() const;
};

}  // namespace Corvane
