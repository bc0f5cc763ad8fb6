#pragma once
#include <string>
#include <vector>

#include "gem/GemHud.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/UI.h"

namespace Corvane {

class TimeRushManager;

// The time-rush head-up display: the shared pieces, the counted-up total, "STAGE n", "BEST n" and
// the pause button (its stage-clear mark stays hidden). It only listens; the one thing it changes
// is whether the pause dialog may open.
class TimeRushUI : public GemHud {
public:
    TimeRushManager* timeRushManager = nullptr;  // found on create

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowStage(int score, int level, int bestScore);
    Engine::Subscription scoreSub_, gameStartSub_, levelUpSub_;
};

// The bar of the stage's points against its target; grows 0.01 a frame, drops at once.
class StageProgressUI : public Engine::Component {
public:
    Engine::UI::Image* progressImage = nullptr;  // scene data
    TimeRushManager* timeRushManager = nullptr;  // scene data
    Engine::UI::Text* progressText = nullptr;    // over the bar: the stage's points of its target
    float targetFillAmount = 0;

    // "60 / 100"
    static std::string ProgressText(int stageScore, int targetScore);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ResetFill();
    Engine::Subscription scoreSub_, gameStartSub_, levelUpSub_;
};

// The banner of a stage advance: "STAGE n", each letter in its own colour, for a moment.
class TimeRushMissionUI : public Engine::Component {
public:
    float stageShowTimeMax = 2;
    Engine::UI::Text* stageText = nullptr;
    std::vector<Engine::Color> randomColorArray;

    std::string SetLevelText(int level);
    static std::vector<Engine::Color> ShuffleArray(const std::vector<Engine::Color>& array) {
        return GemHud::ShuffleArray(array);
    }
    Engine::RoutineHandle StartShowStageText(int level);
    void SetActivate() { gameObject()->SetActive(true); }
    void SetInactivate() { gameObject()->SetActive(false); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine ShowStageText(int level);
    Engine::Subscription levelUpSub_, gameStartSub_, tapSub_;
};

}  // namespace Corvane
