/*
 * Shows the end-of-game panel once the game has been over for showDelay seconds, and keeps a best
 * score label in step with the repository. Update polls IsGameOver and uses the panel's own active
 * flag to tell that it is already up, so the labels are filled once per showing.
 */
#include "block/MenuManager.h"

#include <string>

#include "block/GameManager.h"
#include "block/Labels.h"
#include "block/Repository.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"

namespace Corvane {

void MenuManager::Start() {
    if (!gameManager) gameManager = Engine::World::Instance().FindObjectOfType<GameManager>();
    if (!gameManager) Engine::Log::Error("GameManager not found in the scene!");
    SetMenuVisibility(false);
}

void MenuManager::Update() {
    if (!gameManager || !menuPanel) return;
    if (!gameManager->IsGameOver) {
        overTime_ = 0;
        return;
    }
    if (menuPanel->activeSelf()) return;
    // Time is added after the test: with a showDelay of 1 and frames of 0.25 s, four frames bring
    // the sum to 1 and the fifth shows the panel. A delay of 0 shows it on the first frame.
    if (overTime_ < showDelay) {
        overTime_ += Engine::Time::deltaTime;
        return;
    }
    SetMenuVisibility(true);
    OnGameOver();
}

void MenuManager::SetMenuVisibility(bool visible) {
    if (menuPanel) menuPanel->SetActive(visible);
}

void MenuManager::ToggleMenuVisibility() {
    if (menuPanel) SetMenuVisibility(!menuPanel->activeSelf());
}

void MenuManager::OnGameOver() {
    SetLabelText(bestScore, std::to_string(Repository::Instance().BestScore()));
    if (gameManager) SetLabelText(score, std::to_string(gameManager->Score()));
    // The game ends only when no tray piece fits the board.
    SetLabelText(reason, NO_PIECE_FITS);
}

// The key is left out while the panel or a parent is inactive; a missing reason label gives an
// empty string.
void MenuManager::WriteState(nlohmann::json& root) const {
    if (menuPanel && menuPanel->activeInHierarchy()) root["gameOverReason"] = reason ? reason->text : "";
}

void MenuManager::OnRestartGameClick() {
    if (!gameManager) {
        Engine::Log::Error("GameManager reference is missing!");
        return;
    }
    gameManager->RestartGame();
    SetMenuVisibility(false);
}

void BestScore::Start() {
    observer_ = Qor::LiveData<int>::MakeObserver("BestScore.OnScoreChange", [this](const int& v) { OnScoreChange(v); });
    // Observe calls back at once with the current value, so the label is filled here without
    // waiting for a change.
    Repository::Instance().BestScoreLiveData.Observe(observer_);
}

// The callback captures this, so it must be removed before the component goes; removal goes by the
// shared pointer kept in observer_.
void BestScore::OnDestroy() {
    if (observer_) Repository::Instance().BestScoreLiveData.Remove(observer_);
    observer_.reset();
}

void BestScore::OnScoreChange(int value) { SetLabelText(text, std::to_string(value)); }

}  // namespace Corvane
