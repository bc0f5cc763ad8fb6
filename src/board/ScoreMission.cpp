#include "board/ScoreMission.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Random.h"
#include "platform/core/Saturating.h"

namespace Corvane {

int ScoreMission::RandomLevelTargetScore(int level) {
    // Past level 4140 the target no longer fits an int: it stays at the top (the cap keeps the
    // 64-bit product in range).
    int64_t l = std::clamp<int64_t>(level, 1, 100000);
    return Engine::SaturateToInt(l * 1000 + (l / 2) * (l / 2 + l % 2) * 500);
}

void ScoreMission::Load(int newLevel) {
    newLevel = std::max(1, newLevel);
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
