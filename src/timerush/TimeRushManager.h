#pragma once
#include <functional>

#include "gem/BaseGameManager.h"
#include "platform/core/Event.h"

namespace Engine {
class ColorAdjustments;
}

namespace Corvane {

class AIEventManager;
class TimeRushActionAI;
class TimeRushMission;

// Runs a time-rush game: 10 points per removed gem, a stage advance each time the points of the
// stage reach its target, the best score, and at the overflow limit a grey fade and game over.
// The score has two parts: `score` within the stage and `lastStageScore` of the finished ones.
class TimeRushManager : public BaseGameManager {
public:
    static constexpr int SCORE_FOR_GEM = 10;

    struct OnScoreChangeEventArgs {
        int newScore = 0;  // the total
    };

    Engine::Event<TimeRushManager*, const OnScoreChangeEventArgs&> OnScoreChanged;

    TimeRushMission* mission = nullptr;  // scene data
    float gameOverAnimationDelayTime = 0.5f;
    int level = 0;
    int score = 0;
    int lastStageScore = 0;
    int bestScore = 0;
    int targetScore = 0;
    TimeRushActionAI* timeRushActionAI = nullptr;  // found on create
    // The scene's colour-adjustment volume, found on create; may be absent (no fade then).
    Engine::GameObject* postProcessingVolume = nullptr;

    void RestartGame() override { StartGame(); }
    void NewGame() override { StartGame(); }
    void StartGame();
    void UpdateScore(int value);
    static int GetPropsScore(int matchingCount) { return matchingCount * SCORE_FOR_GEM; }
    bool IsMissionComplete() const;
    void CheckMissionComplete();
    int GetTotalScore() const { return score + lastStageScore; }
    float GetNormalizedStageScore() const;
    void SetLevelUp();
    bool TryUpdateBestScore();
    void SetGameOver();
    Engine::RoutineHandle StartGameOverRoutine(std::function<void()> callback);
    // True from the overflow limit until the next game starts.
    bool IsGameOver() const { return over_; }

    void Awake() override;
    void Start() override;

private:
    void AddRemovedGems(int matchingCount);
    Engine::Routine GameOverRoutine(std::function<void()> callback);
    Engine::ColorAdjustments* colorAdjustments_ = nullptr;
    Engine::RoutineHandle fadeRoutine_;
    bool over_ = false;
    bool bestSetThisGame_ = false;
    AIEventManager* hub_ = nullptr;  // taken in Awake; nullptr when the scene has none
    Engine::Subscription levelEndSub_, matchingSub_, propsSub_;
};

}  // namespace Corvane
