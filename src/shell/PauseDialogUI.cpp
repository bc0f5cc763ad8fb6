/*
 * Runs the pause dialog and the game-over dialog, whose buttons resume, restart, begin a new game
 * or leave for the main menu. Opening the pause announces it through the hub and resuming
 * announces its end, while isActive decides whether it may open at all. The game-over dialog stays
 * hidden until BaseGameManager::OnGameOver, then fills in its texts and counts the score up in a
 * routine. A new game that goes through an ad begins only when the ad's success callback runs; a
 * failure shows a toast and leaves the dialog as it was.
 */
#include "shell/PauseDialogUI.h"

#include <cmath>

#include "gem/AIEventManager.h"
#include "platform/core/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "services/AdsController.h"
#include "services/Analytic.h"
#include "shell/Loader.h"
#include "gem/Toast.h"

namespace Corvane {

void PauseDialogUI::PauseChange(bool pause) {
    if (hub_) hub_->TriggerPauseChange(pause);
}

void PauseDialogUI::Awake() {
    hub_ = AIEventManager::Wire(*this, "PauseDialogUI");
    Hide();
    if (resumeButton) resumeButton->AddListener([this] { OnResumeClick(); });
    if (mainMenuButton) mainMenuButton->AddListener([this] { OnManMenuClick(); });
    if (newGameButton) newGameButton->AddListener([this] { OnNewGameClick(); });
    if (closeButton) closeButton->AddListener([this] { OnCloseClick(); });
    if (backgroundButton) backgroundButton->AddListener([this] { OnCloseClick(); });
    if (confirmButton) confirmButton->AddListener([this] { StartNewGame(); });
    if (cancelButton)
        cancelButton->AddListener([this] {
            AIEventManager::OnUIAction.Raise();
            confirmPanel->SetActive(false);
        });
    if (confirmPanel) confirmPanel->SetActive(false);
    // level_ is what the new-game question names, so it follows both game starts and level-ups.
    if (gameManager)
        gameStartSub_ = gameManager->OnGameStart.Subscribe([this](const BaseGameManager::OnGameStartEventArgs& e) { level_ = e.level; });
    // A time-rush stage advances within the game: the question names the stage being played.
    levelUpSub_ = AIEventManager::OnLevelUp.Subscribe([this](const AIEventManager::OnLevelUpEventArgs& e) { level_ = e.level; });
    // The game-over dialog replaces the pause: a level lost while paused must not leave it open
    // underneath, and no pause opens until the next game starts.
    gameOverSub_ = BaseGameManager::OnGameOver.Subscribe([this](const BaseGameManager::OnGameOverEventArgs&) {
        isActive = false;
        Hide();
    });
}

Engine::Event<> PauseDialogUI::OnShowRefused;

// A refused call changes nothing here and only raises OnShowRefused, so that listeners can react
// to it. Otherwise the object is active before the pause is announced, and listeners find the
// dialog already shown.
void PauseDialogUI::Show() {
    if (!isActive) {
        OnShowRefused.Raise();
        return;
    }
    gameObject()->SetActive(true);
    AIEventManager::OnUIAction.Raise();
    PauseChange(true);
}

// The quiet way to open the pause: it raises neither OnUIAction nor OnShowRefused. Returning when
// the dialog is already shown keeps the pause from being announced twice.
void PauseDialogUI::ShowForBackground() {
    if (!isActive || IsShown()) return;
    gameObject()->SetActive(true);
    PauseChange(true);
}

// Also closes the confirm question, so the dialog does not reopen with it still up. Hiding does
// not end the pause; OnResumeClick announces that itself.
void PauseDialogUI::Hide() {
    if (confirmPanel) confirmPanel->SetActive(false);
    gameObject()->SetActive(false);
}

void PauseDialogUI::OnResumeClick() {
    Analytic::ClickButton(_page, "settings.resume");
    PauseChange(false);
    Hide();
}

// The close button and the background both count as resuming, with a UI action raised on top.
void PauseDialogUI::OnCloseClick() {
    AIEventManager::OnUIAction.Raise();
    OnResumeClick();
}

void PauseDialogUI::OnManMenuClick() {
    Analytic::ClickButton(_page, "settings.main");
    Loader::Load(Loader::Scene::MainMenuScene);
}

void PauseDialogUI::OnNewGameClick() {
    // Without a confirm panel there is nothing to ask with, so the new game is requested at once.
    if (!confirmPanel) return StartNewGame();
    if (confirmText) confirmText->text = ConfirmText(level_);
    confirmPanel->SetActive(true);
    AIEventManager::OnUIAction.Raise();
}

void PauseDialogUI::StartNewGame() {
    if (confirmPanel) confirmPanel->SetActive(false);
    Analytic::ClickButton(_page, "settings.newgame");
    // The dialog stays open while the ad is requested. If the ad fails, the player is still in the
    // paused game and can resume it or try again.
    AdsController::ShowIntertitialAds(
        [this] {
            if (gameManager) gameManager->NewGame();
            Hide();
        },
        [](const std::string& message) { Toast::ShowToast(message); });
}

Engine::Event<> GameOverUI::OnScoreBeep;
Engine::Event<bool> GameOverUI::OnGameOverNotify;

void GameOverUI::Awake() {
    gameManager = Engine::World::Instance().FindObjectOfType<BaseGameManager>(true);
    if (restartButton) restartButton->AddListener([this] { OnRestartClick(); });
    if (newGameButton) newGameButton->AddListener([this] { OnNewGameClick(); });
    if (mainMenuButton) mainMenuButton->AddListener([this] { OnMainMenuClick(); });
}

void GameOverUI::Start() {
    // Subscribed before the object hides itself and dropped only in OnDestroy, because the event
    // has to reach a dialog that is not showing.
    gameOverSub_ = BaseGameManager::OnGameOver.Subscribe([this](const BaseGameManager::OnGameOverEventArgs& e) {
        BaseManager_OnGameOver(e);
    });
    Hide();
}

void GameOverUI::OnDestroy() { gameOverSub_.Reset(); }

// A shortfall of 120 adds "120 short of the target" to the line; zero or less means the target was
// met, and the plain line is returned.
std::string GameOverUI::NoGroupLeft(int shortOfTarget) {
    const std::string line = "No group of two left";
    if (shortOfTarget <= 0) return line;
    return line + " \xE2\x80\x94 " + std::to_string(shortOfTarget) + " short of the target";
}

void GameOverUI::WriteState(nlohmann::json& root) const {
    root["gameOverReason"] = reasonText ? reasonText->text : "";
}

void GameOverUI::Show() { gameObject()->SetActive(true); }
void GameOverUI::Hide() { gameObject()->SetActive(false); }

void GameOverUI::BaseManager_OnGameOver(const BaseGameManager::OnGameOverEventArgs& e) {
    Analytic::LogGameOver(e.isBestScore ? _page + ".best" : _page, e.level, e.score, e.bestScore);
    // Shown first, so that the routine below starts on an active object.
    Show();
    StartRoutine(UpdateScoreWidthDelay(e.score, scoreAnimDelayTime, scoreAnimTime, e.isBestScore));
    if (animator) {
        animator->SetEnabled(true);
        animator->SetBool("best", e.isBestScore);
    }
    // The title always says the game is over; a new best adds its ribbon above it (a badge alone
    // read as a win).
    if (gameOverText) gameOverText->gameObject()->SetActive(true);
    if (newRecordImage) newRecordImage->gameObject()->SetActive(e.isBestScore);
    if (bestScoreText) bestScoreText->text = "BEST " + std::to_string(e.bestScore);
    // With no gameOverReason set, the text is emptied, so the reason of an earlier game does not
    // stay on screen.
    if (reasonText) reasonText->text = gameOverReason ? gameOverReason(e) : "";
}

// Waits delayTime, then shows a share of the score that grows with the time passed: for a score of
// 1000 and an animTime of 2, half a second gives t = 0.25 and shows 250. An animTime of zero skips
// the loop, and the final score is still written at the end.
Engine::Routine GameOverUI::UpdateScoreWidthDelay(int targetScore, float delayTime, float animTime, bool isBestScore) {
    co_await Engine::WaitForSeconds{delayTime};
    // Set after the delay, so the first beep comes only once more than beebTimerMax of counting
    // has passed.
    beebTimer = beebTimerMax;
    float timer = 0;
    while (timer < animTime) {
        float dt = Engine::Time::deltaTime;
        timer += dt;
        // The last frame usually overshoots animTime; the clamp keeps the shown number from
        // passing the score.
        float t = Engine::Clamp01(timer / animTime);
        int shown = static_cast<int>(std::nearbyint(static_cast<float>(targetScore) * t));
        if (scoreText) scoreText->text = std::to_string(shown);
        beebTimer -= dt;
        if (beebTimer < 0) {
            beebTimer = beebTimerMax;
            OnScoreBeep.Raise();
        }
        // Rounding can reach the score before the time is up: for a score of 10, t = 0.96 already
        // shows 10. A score of 0 ends on the first pass.
        if (shown >= targetScore) break;
        co_await Engine::EndOfFrame{};
    }
    // Raised once the count is over, not when the dialog opens, so listeners react as the final
    // score appears.
    OnGameOverNotify.Raise(isBestScore);
    if (scoreText) scoreText->text = std::to_string(targetScore);
}

// Restarting asks for no ad, whatever hasAd says.
void GameOverUI::OnRestartClick() {
    Hide();
    if (gameManager) gameManager->RestartGame();
}

void GameOverUI::OnNewGameClick() {
    Analytic::ClickButton(_page, "gameover.newgame");
    // Without an ad the dialog closes and the game begins at once. With one, hiding is left to the
    // success callback, so a failed ad leaves the buttons there to be pressed again.
    if (!hasAd) {
        Hide();
        if (gameManager) gameManager->NewGame();
        return;
    }
    AdsController::ShowIntertitialAds(
        [this] {
            Hide();
            if (gameManager) gameManager->NewGame();
        },
        [](const std::string& message) { Toast::ShowToast(message); });
}

void GameOverUI::OnMainMenuClick() {
    Analytic::ClickButton(_page, "gameover.main");
    Hide();
    Loader::Load(Loader::Scene::MainMenuScene);
}

}  // namespace Corvane
