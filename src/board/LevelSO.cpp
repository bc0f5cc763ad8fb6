#include "content/LevelSO.h"

#include "board/GemGrid.h"

namespace Corvane {

const LevelGridPosition& LevelSO::GetLevelGridPosition(int x, int y) const {
    return levelGridPositionList.at(static_cast<size_t>(x + y * width));
}

std::unique_ptr<GemGridPosition> LevelSO::CreateSpecificGemGridPosition(GemGridSystem& g, int x, int y) const {
    auto cell = std::make_unique<GemGridPosition>(g, x, y);
    const LevelGridPosition& entry = GetLevelGridPosition(x, y);
    if (entry.gemSO) cell->SetGemGrid(std::make_shared<GemGrid>(g, entry.gemSO, entry.x, entry.y));
    return cell;
}

bool LevelSO::IsInValid() const {
    return width == 0 || height == 0 || gemList.empty() ||
           levelGridPositionList.size() != static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace Corvane
