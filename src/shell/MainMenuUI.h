#pragma once
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/UI.h"

namespace Corvane {

// The main menu's classic button (straight in, or the continue dialog when progress is stored),
// its blocks button (the block puzzle) and its more-games button (the publisher's page in the
// system browser).
class GamePlayModeUI : public Engine::Component {
public:
    static constexpr const char* kApplicationId = "com.corvane.glimmerloom";
    // The build's GLIMMER_MORE_GAMES_URL setting (CMake).
    static constexpr const char* kDefaultMoreGamesAddress = GLIMMER_MORE_GAMES_URL;

    Engine::UI::Button* classicButton = nullptr;
    Engine::UI::Button* moreGameButton = nullptr;
    Engine::UI::Button* blocksButton = nullptr;
    Engine::UI::Button* dailyButton = nullptr;
    Engine::GameObject* continueDialog = nullptr;

    void ToClassicScene();
    void ToBlocksScene();
    void ToDailyScene();
    void ToMoreGameScene();
    // The base address ($GLIMMERLOOM_MORE_GAMES_URL when it is an http(s) address, else the
    // default) followed by "/?id=" and the application id.
    static std::string MoreGamesAddress();

    void Start() override;

private:
    Engine::Subscription classicSub_, moreGameSub_, blocksSub_, dailySub_;
};

// Asks whether to continue the stored classic progress or to start over (after an interstitial).
class ContinueDialogUI : public Engine::Component {
public:
    Engine::UI::Button* _backgroundButton = nullptr;
    Engine::UI::Button* _newGameButton = nullptr;
    Engine::UI::Button* _continueButton = nullptr;

    // Forgets the classic progress and loads the classic scene.
    static void ToGlimmerNewGame();
    // Loads the classic scene with the stored progress.
    static void ToGlimmer();
    void Hide();

    void Awake() override;

private:
    void OnNewGameClick();
    void OnContinueClick();
    Engine::Subscription backgroundSub_, newGameSub_, continueSub_;
};

// A labelled button built from a template object.
class GamePlayModeUIButon : public Engine::Component {
public:
    Engine::UI::Text* btnText = nullptr;
    Engine::UI::Button* button = nullptr;

    void Setup(const std::string& text, std::function<void()> OnClick);
};

// Developer shortcut into the time-rush mode, without the lock (only with --dev).
class DebugUI : public Engine::Component {
public:
    Engine::UI::Button* timeRushButton = nullptr;

    void ToTimeRushScene();
    void Awake() override;

private:
    Engine::Subscription clickSub_;
};

}  // namespace Corvane
