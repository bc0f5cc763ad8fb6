/*
 * Shows a running game through three components: the total with stage and best score, the progress
 * bar of the stage, and the banner of a new stage. All of them subscribe in Awake and are driven
 * by events from the manager and the AIEventManager hub. The score event moves the targets for the
 * total and the bar, while game start and level up reset the display for the stage. Only the
 * progress text is polled each frame.
 */
#include "timerush/TimeRushUI.h"

#include "gem/AIEventManager.h"
#include "gem/GemActionAI.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "timerush/TimeRushManager.h"
#include "timerush/TimeRushMission.h"

namespace Corvane {

void TimeRushUI::Awake() {
    ListenToPauseButton();
    timeRushManager = Engine::World::Instance().FindObjectOfType<TimeRushManager>(true);
    HideStageClearImage();
    LandCountOnDroppedTaps();
    if (timeRushManager)
        scoreSub_ = timeRushManager->OnScoreChanged.Subscribe(
            [this](TimeRushManager*, const TimeRushManager::OnScoreChangeEventArgs& e) {
                scoreTime = 0;
                // In this class targetScore is the total to be shown, not the points a stage
                // requires.
                targetScore = e.newScore;
            });
    else
        Engine::Log::Error(gameObject()->name + " (TimeRushUI): no TimeRushManager in the scene");
    if (AIEventManager* hub = AIEventManager::Wire(*this, "TimeRushUI"))
        gameStartSub_ = hub->OnGameStart.Subscribe(
            [this](AIEventManager*, const AIEventManager::OnGameStartEventArgs& e) {
                if (pauseDialogUI) {
                    pauseDialogUI->SetActive(true);
                    pauseDialogUI->Hide();
                }
                ShowStage(e.score, e.level, e.bestScore);
            });
    // OnLevelUp is a static event, so this subscription works even when no hub was found.
    levelUpSub_ = AIEventManager::OnLevelUp.Subscribe(
        [this](const AIEventManager::OnLevelUpEventArgs& e) { ShowStage(e.score, e.level, e.bestScore); });
}

// The handlers capture this, so they must be dropped before the component goes away.
void TimeRushUI::OnDestroy() {
    scoreSub_.Reset();
    gameStartSub_.Reset();
    levelUpSub_.Reset();
}

void TimeRushUI::ShowStage(int total, int level, int bestScore) {
    HideStageClearImage();
    targetScore = total;
    ShowStageAndBest(level, bestScore);
}

void StageProgressUI::Awake() {
    if (!progressImage) Engine::Log::Error(gameObject()->name + " (StageProgressUI): progressImage is not set");
    if (timeRushManager)
        scoreSub_ = timeRushManager->OnScoreChanged.Subscribe([this](TimeRushManager*, const auto&) {
            // Asks the manager rather than using the event's value, which is the total over all
            // stages and not the share of this one.
            targetFillAmount = timeRushManager->GetNormalizedStageScore();
        });
    else
        Engine::Log::Error(gameObject()->name + " (StageProgressUI): timeRushManager is not set");
    if (AIEventManager* hub = AIEventManager::Wire(*this, "StageProgressUI"))
        gameStartSub_ = hub->OnGameStart.Subscribe([this](AIEventManager*, const auto&) { ResetFill(); });
    levelUpSub_ = AIEventManager::OnLevelUp.Subscribe([this](const auto&) { ResetFill(); });
}

void StageProgressUI::OnDestroy() {
    scoreSub_.Reset();
    gameStartSub_.Reset();
    levelUpSub_.Reset();
}

// The manager sets its score to 0 and loads the new target before announcing a game start or level
// up, so the fill read here is already that of the new stage. The bar drops at once instead of
// running backward.
void StageProgressUI::ResetFill() {
    targetFillAmount = 0;
    if (progressImage && timeRushManager) progressImage->fillAmount = timeRushManager->GetNormalizedStageScore();
}

std::string StageProgressUI::ProgressText(int stageScore, int targetScore) {
    return std::to_string(stageScore) + " / " + std::to_string(targetScore);
}

void StageProgressUI::Update() {
    if (progressText && timeRushManager && timeRushManager->mission) {
        std::string line = ProgressText(timeRushManager->score, timeRushManager->mission->GetTargetScore());
        // Assigned only when the line differs, so an unchanged score leaves the text object alone.
        if (line != progressText->text) progressText->text = std::move(line);
    }
    if (!progressImage) return;
    // The bar climbs 0.01 a frame, about 50 frames for half a stage. A step may overshoot: with a
    // target of 0.255 it goes from 0.25 to 0.26, and the next frame sets it back to 0.255.
    if (progressImage->fillAmount < targetFillAmount)
        progressImage->fillAmount += 0.01f;
    else if (progressImage->fillAmount > targetFillAmount)
        progressImage->fillAmount = targetFillAmount;
}

// The level-up and game-start subscriptions last until OnDestroy, not just while the component is
// enabled, so a hidden banner can still be called up. Only the tap subscription follows OnEnable
// and OnDisable.
void TimeRushMissionUI::Awake() {
    levelUpSub_ = AIEventManager::OnLevelUp.Subscribe([this](const AIEventManager::OnLevelUpEventArgs& e) {
        SetActivate();
        StartShowStageText(e.level);
    });
    // The banner of the last game's advance does not carry into a new one.
    if (AIEventManager* hub = AIEventManager::Wire(*this, "TimeRushMissionUI"))
        gameStartSub_ = hub->OnGameStart.Subscribe(
            [this](AIEventManager*, const AIEventManager::OnGameStartEventArgs&) { SetInactivate(); });
    SetInactivate();
}

void TimeRushMissionUI::OnEnable() {
    // The banner only makes the player wait: a tap anywhere on the board sends it away.
    tapSub_ = GemTurnCycle::OnAnyTap.Subscribe([this] { SetInactivate(); });
}

void TimeRushMissionUI::OnDisable() { tapSub_.Reset(); }

void TimeRushMissionUI::OnDestroy() {
    levelUpSub_.Reset();
    gameStartSub_.Reset();
}

// Gives each character its own colour tag from a shuffled copy of the colours, starting over when
// they run out. With 3 colours, the letters of STAGE take 0, 1, 2, 0, 1; the space also uses one,
// so the first digit gets colour 0.
std::string TimeRushMissionUI::SetLevelText(int level) {
    const std::vector<Engine::Color> colors = ShuffleArray(randomColorArray);
    const std::string text = "STAGE " + std::to_string(level);
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // No colours authored: plain letters rather than a division by zero.
        if (colors.empty()) {
            result += text[i];
            continue;
        }
        result += "<color #" + GemHud::ColorHex(colors[i % colors.size()]) + ">" + text[i] + "</color>";
    }
    if (stageText) stageText->text = result;
    return result;
}

Engine::RoutineHandle TimeRushMissionUI::StartShowStageText(int level) { return StartRoutine(ShowStageText(level)); }

// The banner goes away after stageShowTimeMax seconds unless a tap or a new game has hidden it
// earlier.
Engine::Routine TimeRushMissionUI::ShowStageText(int level) {
    SetLevelText(level);
    co_await Engine::WaitForSeconds{stageShowTimeMax};
    SetInactivate();
}

}  // namespace Corvane
