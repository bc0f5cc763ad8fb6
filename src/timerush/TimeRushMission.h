#pragma once
#include <vector>

#include "board/BaseMission.h"
#include "content/LevelSO.h"

namespace Corvane {

// The stages of the time-rush mode: which level asset a stage uses, its target, its growth
// interval, the kinds that may grow, and the starting board of a game.
class TimeRushMission : public BaseMission {
public:
    static constexpr int startRowMax = 3;
    static constexpr float growupTimeMinLimit = 0.05f;

    std::vector<const LevelSO*> levelSOArray;  // scene data; element k is stage k + 1
    const LevelSO* randomLevelSO = nullptr;    // scene data; every stage beyond the array
    int level = 0;
    const LevelSO* levelSO = nullptr;
    int targetScore = 0;

    // Authored stages use their layout; a random stage fills the bottom startRowMax rows.
    std::unique_ptr<GemGridPosition> CreateGemGridPosition(GemGridSystem& g, int x, int y) override;
    void Load(int level) override;
    int GetWidth() const override { return levelSO->width; }
    int GetHeight() const override { return levelSO->height; }
    int GetLevel() const override { return level; }
    int GetTargetScore() const override { return targetScore; }

    const LevelSO* GetLevelSO(int level) const;
    static int CalculateTargetScore(int level);
    const std::vector<const GemSO*>& GetGemList() const { return levelSO->gemList; }
    const std::vector<const GemSO*>& GetAvaliableGemSOList() const { return levelSO->gemList; }
    // One of the first 3 to 6 kinds of the stage's list, more as the stages advance.
    const GemSO* GetRandomGemSO() const;
    const GemSO* CreateGrowupGem() const { return GetRandomGemSO(); }
    // The stage's growth interval before the lower bound.
    float CalculateGroupTimeMax() const;
    float GetGrowupTimeMax() const;
};
}  // namespace Corvane
