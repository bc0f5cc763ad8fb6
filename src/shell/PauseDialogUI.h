#pragma once
#include <string>

#include "platform/Event.h"
#include "platform/GameObject.h"
#include "classic/BaseGameManager.h"
#include "platform/UI.h"

namespace Engine {
class Animator;
}

namespace Corvane {



// The pause dialog of a gem mode: resume, back to the menu, or a new game after an interstitial.
// It opens only while the HUD allows it (isActive).
class PauseDialogUI : public Engine::Component {
public:
    // Show() was called while the dialog may not open (the audio plays a soft refusal).
    static Engine::Event<> OnShowRefused;

    Engine::UI::Button* resumeButton = nullptr;
    Engine::UI::Button* mainMenuButton = nullptr;
    Engine::UI::Button* newGameButton = nullptr;
    Engine::UI::Button* closeButton = nullptr;
    Engine::UI::Button* backgroundButton = nullptr;
    BaseGameManager* gameManager = nullptr;  // scene data
    std::string _page;
    bool isActive = false;

    void SetActive(bool value) { isActive = value; }
    void Show();
    // The application went to the background: opens the dialog (without the button sound) when a
    // pause is allowed; otherwise nothing.
    void ShowForBackground();
    void Hide();
    bool IsShown() const { return gameObject()->activeSelf(); }
    void OnResumeClick();
    void OnCloseClick();
    void OnManMenuClick();
    void OnNewGameClick();

    void Awake() override;

private:
    Engine::Subscription gameOverSub_;
};

// Opens by itself at game over: counts the final score up with beeps, shows the best score and
// the new-record badge, and offers restart, new game and the main menu.
class GameOverUI : public Engine::Component {
public:
    static Engine::Event<> OnScoreBeep;
    static Engine::Event<bool> OnGameOverNotify;

    Engine::UI::Button* restartButton = nullptr;
    Engine::UI::Button* newGameButton = nullptr;
    Engine::UI::Button* mainMenuButton = nullptr;
    Engine::UI::Text* scoreText = nullptr;
    Engine::UI::Text* bestScoreText = nullptr;
    Engine::UI::Text* gameOverText = nullptr;
    Engine::UI::Image* newRecordImage = nullptr;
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

private:
    void OnRestartClick();
    void OnNewGameClick();
    void OnMainMenuClick();
    Engine::Subscription gameOverSub_;
};

}  // namespace Corvane
