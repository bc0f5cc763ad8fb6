/*
 * Keeps the classic mode's head-up display and its banners in step with play by listening to game
 * events. The HUD follows score, mission and game-start events, while the stage, level-up and
 * stage-clear banners show and hide their own objects. Subscriptions that have to bring back a
 * hidden banner are made in Awake and dropped in OnDestroy; those made in OnEnable end in
 * OnDisable, so they last only while the object is enabled.
 */
#include "shell/GlimmerUI.h"

#include "classic/GlimmerManager.h"
#include "gem/AIEventManager.h"
#include "gem/GemActionAI.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace Corvane {

// The manager is looked up here because OnEnable needs it: with a null glimmerManager neither the
// score nor the game-start subscription is made, and the rest of the HUD still works.
void GlimmerUI::Awake() {
    ListenToPauseButton();
    glimmerManager = Engine::World::Instance().FindObjectOfType<GlimmerManager>(true);
    HideStageClearImage();
    if (glimmerManager)
        scoreSub_ = glimmerManager->OnScoreChanged.Subscribe([this](GlimmerManager*, const GlimmerManager::OnScoreChangeEventArgs& e) {
            scoreTime = 0;
            targetScore = e.newScore;
        });
    LandCountOnDroppedTaps();
}

void GlimmerUI::OnEnable() {
    missionSub_ = GlimmerManager::OnMissionComplete.Subscribe([this] { ShowStageClearImage(); });
    missionEndSub_ = GlimmerManager::OnShowGameMissionEnd.Subscribe([this](const auto&) {
        // Lifts the block that the game start put on the pause dialog; the blink handle is kept so
        // that the next game start can stop it.
        if (pauseDialogUI) pauseDialogUI->SetActive(true);
        blink_ = StartRoutine(BlinkTaregetScore());
    });
    if (glimmerManager)
        gameStartSub_ = glimmerManager->OnGameStart.Subscribe([this](const BaseGameManager::OnGameStartEventArgs& e) {
            // From a game start until the mission-end event the pause dialog may not open, and one
            // that is already open is closed.
            if (pauseDialogUI) {
                pauseDialogUI->SetActive(false);
                pauseDialogUI->Hide();
            }
            HideStageClearImage();
            // A blink of the level left behind must not run on under the new stage banner.
            StopRoutine(blink_);
            // A blink stopped in its dark half leaves the target text inactive, so it is switched
            // back on here.
            if (targetScoreText) targetScoreText->gameObject()->SetActive(true);
            targetScore = e.score;
            ShowStageAndBest(e.level, e.bestScore);
            if (targetScoreText) targetScoreText->text = TargetText(e.targetScore);
        });
}

void GlimmerUI::OnDisable() {
    missionSub_.Reset();
    missionEndSub_.Reset();
    gameStartSub_.Reset();
}

// Each pass waits, hides the target, waits and shows it again. At the default 0.5 seconds the
// three passes take about 3 seconds and end with the text visible.
Engine::Routine GlimmerUI::BlinkTaregetScore() {
    for (int i = 0; i < 3; ++i) {
        co_await Engine::WaitForSeconds{targetScoreBlinkWaitTime};
        if (targetScoreText) targetScoreText->gameObject()->SetActive(false);
        co_await Engine::WaitForSeconds{targetScoreBlinkWaitTime};
        if (targetScoreText) targetScoreText->gameObject()->SetActive(true);
    }
}

// Wraps each character in its own colour tag, the space included, and reuses the shuffled colours
// in turn: with 5 colours, the sixth character takes the first colour again. An empty colour array
// gives white text. The tagged string is returned even when there is no stageText to put it in.
std::string MissonTargetUI::SetLevelText(int level) {
    std::vector<Engine::Color> colors = ShuffleArray(randomColorArray);
    std::string text = "STAGE " + std::to_string(level);
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string hex = colors.empty() ? "FFFFFF" : ColorHex(colors[i % colors.size()]);
        result += "<color #" + hex + ">" + text[i] + "</color>";
    }
    if (stageText) stageText->text = result;
    return result;
}

void MissonTargetUI::SetTargetScoreText(int score) {
    if (targetScoreText) targetScoreText->text = "TARGET " + std::to_string(score);
}

void MissonTargetUI::Show() { gameObject()->SetActive(true); }
void MissonTargetUI::Hide() { gameObject()->SetActive(false); }

void MissonTargetUI::Awake() {
    Hide();
    startSub_ = GlimmerManager::OnShowGameMissionStart.Subscribe([this](const GlimmerManager::OnShowGameMissionEventArgs& e) {
        SetLevelText(e.level);
        SetTargetScoreText(e.targetScore);
        Show();
    });
    endSub_ = GlimmerManager::OnShowGameMissionEnd.Subscribe([this](const auto&) { Hide(); });
}

void MissonTargetUI::OnDestroy() {
    startSub_.Reset();
    endSub_.Reset();
}

void TimedBanner::Show() { gameObject()->SetActive(true); }
void TimedBanner::Hide() { gameObject()->SetActive(false); }

void TimedBanner::OnEnable() {
    // Shown, it only makes the player wait: a tap the busy board could not take sends it away.
    tapSub_ = GemTurnCycle::OnTapDropped.Subscribe([this](Engine::Vector2) { Hide(); });
}

void TimedBanner::OnDisable() { tapSub_.Reset(); }

// Called while the banner is already up, this gives it the full time again. Show alone does not
// touch showTimer, so a timer at zero would hide the banner on the next Update.
void TimedBanner::ShowForTime() {
    Show();
    showTimer = showTimeMax;
}

void TimedBanner::Update() {
    showTimer -= Engine::Time::deltaTime;
    if (showTimer < 0) Hide();
}

void LevelupUI::Awake() {
    Hide();
    levelUpSub_ = AIEventManager::OnLevelUp.Subscribe([this](const auto&) { ShowForTime(); });
}

void LevelupUI::OnDestroy() { levelUpSub_.Reset(); }

void StageClearUI::Awake() {
    Hide();
    missionSub_ = GlimmerManager::OnMissionComplete.Subscribe([this] { ShowForTime(); });
    // A game start takes the banner down even if its time is not yet over; without a manager only
    // the timer or a dropped tap does so.
    if (auto* manager = Engine::World::Instance().FindObjectOfType<GlimmerManager>(true))
        gameStartSub_ = manager->OnGameStart.Subscribe([this](const BaseGameManager::OnGameStartEventArgs&) { Hide(); });
}

void StageClearUI::OnDestroy() {
    missionSub_.Reset();
    gameStartSub_.Reset();
}

}  // namespace Corvane
