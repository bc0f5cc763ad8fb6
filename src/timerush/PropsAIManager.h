#pragma once
#include "board/BaseLevelGrid.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

class GemFlashPropsAction;
struct GemSO;

// Turns ordinary gems on the time-rush board into prop gems by itself: a frozen gem when the
// board overflows (at most once per 30 s of credit), and from stage 2 on a bomb, flash or
// exchange gem every 21 to 30 s. Prop gems on the board stay fewer than avaliableGemMax.
class PropsAIManager : public Engine::Component {
public:
    static constexpr int avaliableGemMax = 2;
    static constexpr float overflowPropsTimeMax = 30;
    static constexpr float randomPropsTimeMax = 30;

    BaseLevelGrid* levelGrid = nullptr;                  // scene data
    const GemSO* frozenGemSO = nullptr;                  // scene data
    const GemSO* bombGemSO = nullptr;                    // scene data
    const GemSO* exchangeGemSO = nullptr;                // scene data
    GemFlashPropsAction* gemFlashPropsAction = nullptr;  // scene data: its group pairs colours with flash gems
    bool isActivate = false;
    int avaliableGemMin = 1;
    float overflowPropsTimer = 0;
    float randomPropsTimer = 0;
    bool isOverflow = false;
    int level = 0;
    int totalCount = 0;
    float groupTimer = 0;

    void HandleFronzenPropsUpdate();
    bool CanSpawnOverflowFrozenProps() const { return overflowPropsTimer <= 0; }
    void ResetFronzenPropsTimer(const LevelGridInfo& levelGridInfo);
    void SpawnFrozenPropsGemSO();
    void HandleRandomPropsUpdate();
    bool CanSpawnRandomProps() const { return randomPropsTimer < 0 && level > 1; }
    void ResetRandomTimer(const LevelGridInfo& levelInfo);
    void SpawnRandomPropsGemSO();
    const GemSO* GetRandomSOIndex(const GemSO* originGemSO) const;
    static GemGridPosition* GetRandomGemGridPosition(const std::vector<GemGridPosition*>& list);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    static float GrowthInterval(class BaseMission* mission);
    Engine::Subscription gameStartSub_, pauseSub_, levelUpSub_, overflowSub_, gameOverSub_;
};

}  // namespace Corvane
