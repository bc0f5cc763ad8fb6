#pragma once
#include <string>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/UI.h"

namespace Corvane {

class GlimmerManager;
class PauseDialogUI;

// The classic head-up display: counted-up score, stage, target, best, stage-clear mark and the
// pause button. It only listens; the one thing it changes is whether the pause dialog may open.
class GlimmerUI : public Engine::Component {
public:
    Engine::UI::Text* scoreText = nullptr;
    Engine::UI::Text* targetScoreText = nullptr;
    Engine::UI::Text* targetStageText = nullptr;
    Engine::GameObject* stageClearImage = nullptr;
    Engine::UI::Text* bestScoreText = nullptr;
    Engine::UI::Button* pauseButton = nullptr;
    PauseDialogUI* pauseDialogUI = nullptr;
    float scoreAnimTime = 2;
    float targetScoreBlinkWaitTime = 0.5f;
    int score = 0;        // shown now
    int targetScore = 0;  // the score the display counts toward
    float scoreTime = 0;
    GlimmerManager* glimmerManager = nullptr;

    // Opens the pause dialog; while it may not open, the button shakes instead (unless motion is reduced).
    void ShowPauseDialog();
    void SetScore(int value);
    void ShowStageClearImage();
    void HideStageClearImage();
    Engine::Routine BlinkTaregetScore();

    // One frame of the count-up: the shown score moves the part scoreTime / animTime of the
    // remaining gap, rounded halves to even.
    static int CountUpStep(int shown, int target, float scoreTime, float animTime);
    static std::string TargetText(int target) { return "TARGET <color=#FFC556>" + std::to_string(target) + "</color>"; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Routine ShakePauseButton(Engine::RectTransform* rect);
    Engine::Subscription scoreSub_, missionSub_, missionEndSub_, gameStartSub_, tapSub_;
    Engine::RoutineHandle shake_;
    Engine::RoutineHandle blink_;
    Engine::Vector2 shakeRest_;
    bool shaking_ = false;
};

// The stage banner of a level start: "STAGE n" with shuffled per-letter colours and the target.
class MissonTargetUI : public Engine::Component {
public:
    Engine::UI::Text* stageText = nullptr;
    Engine::UI::Text* targetScoreText = nullptr;
    std::vector<Engine::Color> randomColorArray;

    std::string SetLevelText(int level);
    void SetTargetScoreText(int score);
    // A Fisher-Yates shuffled copy drawn from the process random source.
    static std::vector<Engine::Color> ShuffleArray(const std::vector<Engine::Color>& array);
    static std::string ColorHex(Engine::Color c);
    void Show();
    void Hide();

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription startSub_, endSub_;
};

// A banner that shows for showTimeMax seconds, then hides itself.
class TimedBanner : public Engine::Component {
public:
    float showTimeMax = 1;
    float showTimer = 0;
    void Show();
    void Hide();
    // Shows the banner and starts its time.
    void ShowForTime();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Subscription tapSub_;
};

// The short banner shown when the next level begins.
class LevelupUI : public TimedBanner {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription levelUpSub_;
};

// The stage-clear moment: a banner of its own when the running score first reaches the level's
// target (the HUD keeps its small stage-clear mark); a new level or game start takes it away.
class StageClearUI : public TimedBanner {
public:
    StageClearUI() { showTimeMax = 1.6f; }
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription missionSub_, gameStartSub_;
};

}  // namespace Corvane
