/*
 * Chooses the level asset for a stage and derives target, gem variety and growth interval from the
 * stage number. Load must run first, since the other queries read the asset it stores.
 */
#include "timerush/TimeRushMission.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace Corvane {

// Stage 1 is index 0; a stage outside the array, including 0 or less, gets randomLevelSO.
const LevelSO* TimeRushMission::GetLevelSO(int stage) const {
    const int index = stage - 1;
    return index >= 0 && index < static_cast<int>(levelSOArray.size()) ? levelSOArray[static_cast<size_t>(index)]
                                                                       : randomLevelSO;
}

int TimeRushMission::CalculateTargetScore(int stage) {
    if (stage == 1) return 100;
    if (stage == 2) return 300;
    return 500;
}

void TimeRushMission::Load(int newLevel) {
    level = newLevel;
    levelSO = GetLevelSO(newLevel);
    // An authored stage brings its own target; the formula serves only the random asset.
    targetScore = levelSO == randomLevelSO ? CalculateTargetScore(newLevel) : levelSO->targetScore;
}

// Level 5 allows 4 kinds, but a list of 3 limits the draw to those 3.
const GemSO* TimeRushMission::GetRandomGemSO() const {
    const int n = level <= 3 ? 3 : level <= 6 ? 4 : level <= 11 ? 5 : 6;
    const auto& list = levelSO->gemList;
    const int m = std::min(n, static_cast<int>(list.size()));
    // at(): an empty list (refused when content loads) fails loudly instead of reading past the end.
    return list.at(static_cast<size_t>(Engine::Random::Range(0, m)));
}

float TimeRushMission::CalculateGroupTimeMax() const {
    if (level <= 1) return 0.5f;
    if (level == 2) return 0.4f;
    if (level <= 19) return 0.3f;
    return 0.3f - 0.01f * static_cast<float>(level - 19);
}

// The limit takes effect past level 44, where the interval has shrunk to 0.3 - 0.25 = 0.05.
// Without it, the value would be negative from level 50.
float TimeRushMission::GetGrowupTimeMax() const { return std::max(CalculateGroupTimeMax(), growupTimeMinLimit); }

std::unique_ptr<GemGridPosition> TimeRushMission::CreateGemGridPosition(GemGridSystem& g, int x, int y) {
    if (levelSO != randomLevelSO) return levelSO->CreateSpecificGemGridPosition(g, x, y);
    auto cell = std::make_unique<GemGridPosition>(g, x, y);
    if (y < startRowMax) cell->SetGemGrid(std::make_shared<GemGrid>(g, GetRandomGemSO(), x, y));
    return cell;
}

}  // namespace Corvane
