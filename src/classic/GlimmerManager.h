#pragma once
#include <vector>

#include "gem/BaseGameManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerRepository.h"
#include "platform/core/Event.h"

namespace Corvane {

class ScoreMission;

// Runs the classic game above the turn cycle: loads the stored level, keeps the running score,
// announces the target, and at each level end advances or declares the game over.
class GlimmerManager : public BaseGameManager {
public:
    static constexpr int SCORE_FOR_GEM = 5;

    struct OnScoreChangeEventArgs {
        int newScore = 0;
    };
    struct OnShowGameMissionEventArgs {
        int score = 0;
        int level = 0;
        int targetScore = 0;
    };

    Engine::Event<GlimmerManager*, const OnScoreChangeEventArgs&> OnScoreChanged;
    static Engine::Event<> OnMissionComplete;
    static Engine::Event<const OnShowGameMissionEventArgs&> OnShowGameMissionStart;
    static Engine::Event<const OnShowGameMissionEventArgs&> OnShowGameMissionEnd;

    ScoreMission* mission = nullptr;  // scene data
    GlimmerRepository* repository = &GlimmerRepository::Instance();  // scene data: the daily board keeps its own
    GlimmerActionAI* glimmerActionAI = nullptr;
    ScoreMissionInfo scoreMissionInfo;
    int score = 0;
    bool isTriggerMissinoComplete = false;

    void StartGame(bool isLevelUp);
    void SetLevelUp();
    void SetGameOver();
    void RestartGame() override;
    void NewGame() override;
    void UpdateScore(int newScore);
    int GetScore() const { return score; }
    bool IsMissionComplete() const;
    void TryMissionComplete();
    static int GetMatchingScore(int matchingCount) { return matchingCount * matchingCount * SCORE_FOR_GEM; }
    static int GetPropsScore(int matchingCount) { return matchingCount * 10; }
    static int GetBounusScore(int bounusCount) { return bounusCount * SCORE_FOR_GEM; }
    const std::vector<const GemSO*>& GetAvaliableGemSOList() const;
    int GetLevel() const { return scoreMissionInfo.level; }
    int GetTargetScore() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    OnShowGameMissionEventArgs MissionArgs() const;
    AIEventManager* hub_ = nullptr;  // taken in Awake; nullptr when the scene has none
    Engine::Subscription levelEndSub_, matchingSub_, propsSub_;
    Engine::Subscription bonusSub_, stageStartSub_, stageEndSub_;
};

}  // namespace Corvane
