#pragma once
#include <string>

#include "gem/GemHud.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/UI.h"

namespace Corvane {

class GlimmerManager;

// The classic head-up display: the shared pieces (counted-up score, stage, best, stage-clear mark,
// pause button) and the target. It only listens; the one thing it changes is whether the pause
// dialog may open.
class GlimmerUI : public GemHud {
public:
    Engine::UI::Text* targetScoreText = nullptr;
    float targetScoreBlinkWaitTime = 0.5f;
    GlimmerManager* glimmerManager = nullptr;

    Engine::Routine BlinkTaregetScore();

    static std::string TargetText(int target) { return "TARGET <color=#FFC556>" + std::to_string(target) + "</color>"; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscription scoreSub_, missionSub_, missionEndSub_, gameStartSub_;
    Engine::RoutineHandle blink_;
};

// The stage banner of a level start: "STAGE n" with shuffled per-letter colours and the target.
class MissonTargetUI : public Engine::Component {
public:
    Engine::UI::Text* stageText = nullptr;
    Engine::UI::Text* targetScoreText = nullptr;
    std::vector<Engine::Color> randomColorArray;

    std::string SetLevelText(int level);
    void SetTargetScoreText(int score);
    static std::vector<Engine::Color> ShuffleArray(const std::vector<Engine::Color>& array) {
        return GemHud::ShuffleArray(array);
    }
    static std::string ColorHex(Engine::Color c) { return GemHud::ColorHex(c); }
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
