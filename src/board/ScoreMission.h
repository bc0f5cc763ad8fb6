#pragma once
#include <vector>

#include "board/BaseMission.h"
#include "content/LevelSO.h"

namespace Corvane {

// The classic mission: hand-made levels first, then the random definition with a rising target.
class ScoreMission : public BaseMission {
public:
    std::vector<const LevelSO*> levelSOArray;  // element i is level i + 1
    const LevelSO* randomLevelSO = nullptr;
    int level = 1;
    int targetScore = 0;
    const LevelSO* levelSO = nullptr;

    std::unique_ptr<GemGridPosition> CreateGemGridPosition(GemGridSystem& g, int x, int y) override;
    void Load(int level) override;
    int GetWidth() const override { return levelSO->width; }
    int GetHeight() const override { return levelSO->height; }
    int GetLevel() const override { return level; }
    int GetTargetScore() const override { return targetScore; }

    const std::vector<const GemSO*>& GetAvaliableGemSOList() const { return levelSO->gemList; }
    // A uniformly drawn kind of the loaded level.
    const GemSO* GetRandomGemSO() const;
    // The target of a level played on the random definition.
    static int RandomLevelTargetScore(int level);
};

}  // namespace Corvane
