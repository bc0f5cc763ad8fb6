/*
 * Builds one cell of a hand-made level; an entry without a kind leaves it empty, and the gem takes
 * the entry's coordinates.
 */
#include "content/LevelSO.h"

#include "board/GemGrid.h"

namespace Corvane {

std::unique_ptr<GemGridPosition> LevelSO::CreateSpecificGemGridPosition(GemGridSystem& g, int x, int y) const {
    auto cell = std::make_unique<GemGridPosition>(g, x, y);
    const LevelGridPosition& entry = GetLevelGridPosition(x, y);
    if (entry.gemSO) cell->SetGemGrid(std::make_shared<GemGrid>(g, entry.gemSO, entry.x, entry.y));
    return cell;
}

}  // namespace Corvane
