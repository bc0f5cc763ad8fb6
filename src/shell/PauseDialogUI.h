#pragma once
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "gem/BaseGameManager.h"
#include "gem/PauseGate.h"
#include "platform/core/StateDump.h"
#include "platform/core/UI.h"

namespace Engine {
class Animator;
}

namespace Corvane {

class AIEventManager;

// The pause dialog of a gem mode: resume, back to the menu, or a new game after an interstitial.
// It opens only while the HUD allows it (isActive).
class PauseDialogUI : public Engine::Component, public PauseGate {
public:
    // Show() was called while the dialog may not open (the audio plays a soft refusal).
    static Engine::Event<> OnShowRefused;

    Engine::UI::Button* resumeButton = nullptr;
    Engine::UI::Button* mainMenuButton = nullptr;
    Engine::UI::Button* newGameButton = nullptr;
    Engine::UI::Button* closeButton = nullptr;
    Engine::UI::Button* backgroundButton = nullptr;
    BaseGameManager* gameManager = nullptr;  // scene data
    // Asks before New Game wipes the run ("Abandon stage N?"); without a panel New Game goes on at once.
    Engine::GameObject* confirmPanel = nullptr;
    Engine::UI::Text* confirmText = nullptr;
    Engine::UI::Button* confirmButton = nullptr;
    Engine::UI::Button* cancelButton = nullptr;
    std::string _page;
    bool isActive = false;

    void SetActive(bool value) override { isActive = value; }
    bool IsActive() const override { return isActive; }
    void Show() override;
    // The application went to the background: opens the dialog (without the button sound) when a
    // pause is allowed; otherwise nothing.
    void ShowForBackground();
    void Hide() override;
    bool IsShown() const { return gameObject()->activeSelf(); }
    void OnResumeClick();
    void OnCloseClick();
    void OnManMenuClick();
    void OnNewGameClick();
    // The new game itself, once confirmed: after an interstitial, as the button did before.
    void StartNewGame();
    static std::string ConfirmText(int level) { return "Abandon stage " + std::to_string(level) + "?"; }

    void Awake() override;

private:
    void PauseChange(bool pause);
    AIEventManager* hub_ = nullptr;  // taken in Awake; nullptr when the scene has none
    Engine::Subscription gameOverSub_, gameStartSub_, levelUpSub_;
    int level_ = 1;  // of the game in progress, for the question
};

// Opens by itself at game over: counts the final score up with beeps, shows the best score and
// the new-record badge, says in one line why the game ended, and offers restart, new game and
// the main menu. While it shows, the --state dump has "gameOverReason", the text of that line.
class GameOverUI : public Engine::Component, public Engine::IStateWriter {
public:
    // The classic ending, and by how much the target was missed (nothing when it was not).
    static std::string NoGroupLeft(int shortOfTarget);
    static constexpr const char* BOARD_OVERFLOWED = "The board overflowed";

    static Engine::Event<> OnScoreBeep;
    static Engine::Event<bool> OnGameOverNotify;

    Engine::UI::Button* restartButton = nullptr;
    Engine::UI::Button* newGameButton = nullptr;
    Engine::UI::Button* mainMenuButton = nullptr;
    Engine::UI::Text* scoreText = nullptr;
    Engine::UI::Text* bestScoreText = nullptr;
    Engine::UI::Text* gameOverText = nullptr;
    Engine::UI::Image* newRecordImage = nullptr;
    Engine::UI::Text* reasonText = nullptr;
    // The mode's words for why its game ended, asked as the dialog opens (scene data); without
    // it the line stays empty.
    std::function<std::string(const BaseGameManager::OnGameOverEventArgs&)> gameOverReason;
    Engine::Animator* animator = nullptr;  // bool parameter "best"
    float scoreAnimDelayTime = 0.2f;
    float scoreAnimTime = 0.2f;
    bool hasAd = false;
    std::string _page;
    float beebTimer = 0;
    float beebTimerMax = 0.05f;
    BaseGameManager* gameManager = nullptr;

    void BaseManager_OnGameOver(const BaseGameManager::OnGameOverEventArgs& e);
    Engine::Routine UpdateScoreWidthDelay(int targetScore, float delayTime, float animTime, bool isBestScore);
    void Show();
    void Hide();
    bool IsShown() const { return gameObject()->activeSelf(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& root) const override;

private:
    void OnRestartClick();
    void OnNewGameClick();
    void OnMainMenuClick();
    Engine::Subscription gameOverSub_;
};

}  // namespace Corvane
