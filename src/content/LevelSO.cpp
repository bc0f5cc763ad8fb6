#include "content/LevelSO.h"

namespace Corvane {

// The asset database checks levels as it loads them, so these live with the data, below board/.
const LevelGridPosition& LevelSO::GetLevelGridPosition(int x, int y) const {
    return levelGridPositionList.at(static_cast<size_t>(x + y * width));
}

bool LevelSO::IsInValid() const {
    return width == 0 || height == 0 || gemList.empty() ||
           levelGridPositionList.size() != static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace Corvane
