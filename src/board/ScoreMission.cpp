#include "board/ScoreMission.h"

#include "platform/Random.h"

namespace Corvane {

int ScoreMission::RandomLevelTargetScore(int level) {
    return level * 1000 + (level / 2) * (level / 2 + level % 2) * 500;
}

void ScoreMission::Load(int newLevel) {
    level = newLevel;
    const size_t index = static_cast<size_t>(newLevel - 1);
    levelSO = index < levelSOArray.size() ? levelSOArray[index] : randomLevelSO;
    targetScore = levelSO == randomLevelSO ? RandomLevelTargetScore(newLevel) : levelSO->targetScore;
}

const GemSO* ScoreMission::GetRandomGemSO() const {
    const auto& list = levelSO->gemList;
    // at(): an empty list (refused when content loads) fails loudly instead of reading past the end.
    return list.at(static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size()))));
}

std::unique_ptr<GemGridPosition> ScoreMission::CreateGemGridPosition(GemGridSystem& g, int x, int y) {
    if (levelSO != randomLevelSO) return levelSO->CreateSpecificGemGridPosition(g, x, y);
    auto cell = std::make_unique<GemGridPosition>(g, x, y);
    cell->SetGemGrid(std::make_shared<GemGrid>(g, GetRandomGemSO(), x, y));
    return cell;
}

}  // namespace Corvane
