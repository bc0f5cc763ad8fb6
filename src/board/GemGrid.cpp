/*
 * Gem and cell records reach their grid through its current coordinates, with plain fallbacks when
 * the grid is gone.
 */
#include "board/GemGrid.h"

namespace Corvane {

GemGrid::GemGrid(GemGridSystem& grid, const GemSO* gem, int x, int y)
    : grid(grid.weak_from_this()), gem(gem), x(x), y(y) {}

std::string GemGrid::ToString() const { return std::to_string(x) + "," + std::to_string(y); }

Engine::Vector3 GemGrid::GetWorldPosition() const {
    if (auto g = grid.lock()) return g->GetWorldPosition(x, y);
    return {};
}

// Looks the cell up afresh, so a gem that falls takes on the flag of its new place.
bool GemGrid::IsOverflow() const {
    auto g = grid.lock();
    if (!g) return false;
    auto* cell = g->GetGridObject(x, y);
    return cell && cell->IsOverflow();
}

std::string GemGridPosition::ToString() const {
    if (debugText) return *debugText;
    if (gemGrid) return gemGrid->ToString();
    return {};
}

}  // namespace Corvane
