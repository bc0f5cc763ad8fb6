#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Corvane {

struct GemSO;
class GemGridPosition;
namespace Utils {
template <class T>
class GridSystem;
}
using GemGridSystem = Utils::GridSystem<GemGridPosition>;

// Kind of goal authored on a level; every level plays as a score level.
enum class GoalType { Score = 0, Glass = 1, Target = 2 };

// One cell of a hand-made layout.
struct LevelGridPosition {
    const GemSO* gemSO = nullptr;  // nullptr: the cell starts empty
    int x = 0;
    int y = 0;
    bool hasGlass = false;
    // "x,y"
    std::string ToString() const { return std::to_string(x) + "," + std::to_string(y); }
};

// A level definition, loaded from assets/levels.json. Layout entry (x, y) is at index x + y * width.
struct LevelSO {
    std::string name;
    std::vector<const GemSO*> gemList;
    int width = 0;
    int height = 0;
    GoalType goalType = GoalType::Score;
    int targetScore = 0;
    std::vector<const GemSO*> targets;
    std::vector<int> targetsCount;
    std::vector<LevelGridPosition> levelGridPositionList;

    // Cell (x, y) of `g` holding the layout's gem, or empty when the entry has no kind (made by
    // the board: board/LevelSO.cpp).
    std::unique_ptr<GemGridPosition> CreateSpecificGemGridPosition(GemGridSystem& g, int x, int y) const;
    const LevelGridPosition& GetLevelGridPosition(int x, int y) const;
    // True when the level cannot be played: no size, no kinds, or a layout of the wrong length.
    bool IsInValid() const;
};

}  // namespace Corvane
