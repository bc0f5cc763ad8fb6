#pragma once
#include <memory>

#include "board/GemGrid.h"
#include "platform/core/Math.h"

namespace Corvane {

class GemGridVisual;

// The board's visual layer as the board and the turn cycles see it (GlimmerVisual is the one):
// the board tells it about new boards, removals and kind changes; the cycles clear it, add the
// visual of a gem that enters and find a gem's visual.
class BoardVisual {
public:
    // Every mapped visual plays its removal without a burst; the map ends empty.
    virtual void ResetVisualMap() = 0;
    // Clears the layer, then builds `grid`'s visuals bottom row first, one row per interval.
    virtual void CreateGemGridVisualAsync(std::shared_ptr<GemGridSystem> grid) = 0;
    // Destroys every child at once, also visuals still playing a removal.
    virtual void Clear() = 0;
    virtual void RemoveGemGrid(const std::shared_ptr<GemGrid>& gemGrid, bool animation) = 0;
    // Swaps the old record's visual for one of the new record, placed on the cell without a burst.
    virtual void ChangeGemGrid(const std::shared_ptr<GemGrid>& oldGemGrid, const std::shared_ptr<GemGrid>& newGemGrid) = 0;
    virtual GemGridVisual* InsertGemGrid(const std::shared_ptr<GemGrid>& gemGrid, Engine::Vector3 startOffset) = 0;
    virtual GemGridVisual* GetGemGridVisual(const GemGrid* gemGrid) const = 0;

protected:
    ~BoardVisual() = default;
};

}  // namespace Corvane
