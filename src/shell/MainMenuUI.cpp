/*
 * Connects the main menu's buttons to scene loads, the browser opener and the continue dialog. The
 * classic button goes straight into play or opens the dialog, depending on the stored level. The
 * dialog then leads to the same classic scene either way, with the stored progress kept or reset
 * first.
 */
#include "shell/MainMenuUI.h"

#include <cstdlib>

#include "classic/GlimmerRepository.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "services/AdsController.h"
#include "services/Analytic.h"
#include "shell/Loader.h"

namespace Corvane {

namespace {
constexpr const char* kPage = "main";

bool IsWebAddress(const std::string& address) {
    return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}
}  // namespace

// --- GamePlayModeUI

void GamePlayModeUI::Start() {
    if (classicButton) classicSub_ = classicButton->onClick.Subscribe([this] { ToClassicScene(); });
    if (moreGameButton) moreGameSub_ = moreGameButton->onClick.Subscribe([this] { ToMoreGameScene(); });
    if (blocksButton) blocksSub_ = blocksButton->onClick.Subscribe([this] { ToBlocksScene(); });
    if (dailyButton) dailySub_ = dailyButton->onClick.Subscribe([this] { ToDailyScene(); });
}

void GamePlayModeUI::ToClassicScene() {
    // A stored level of 1 leaves nothing worth continuing, so the game starts at once; from level
    // 2 on the player is asked first.
    if (GlimmerRepository::Instance().GetLevel() < 2) {
        Analytic::ClickButton(kPage, "classic.popup");
        Loader::Load(Loader::Scene::GlimmerGameScene);
        return;
    }
    Analytic::ClickButton(kPage, "classic.new");
    if (continueDialog) continueDialog->SetActive(true);
}

// The block puzzle restores its own paused game when it starts.
void GamePlayModeUI::ToBlocksScene() {
    Analytic::ClickButton(kPage, "blocks");
    Loader::Load(Loader::Scene::BlockPuzzleScene);
}

void GamePlayModeUI::ToDailyScene() {
    Analytic::ClickButton(kPage, "daily");
    Loader::Load(Loader::Scene::DailyGameScene);
}

// The variable is read on every call. Unset or empty, it gives the built-in address silently; set
// to something other than a web address, it gives the same address and logs an error.
std::string GamePlayModeUI::MoreGamesAddress() {
    std::string base = kDefaultMoreGamesAddress;
    if (const char* configured = std::getenv("GLIMMERLOOM_MORE_GAMES_URL"); configured && *configured) {
        // Only a web address goes to the browser opener, never a file or another program's scheme.
        if (IsWebAddress(configured))
            base = configured;
        else
            Engine::Log::Error(std::string("GLIMMERLOOM_MORE_GAMES_URL must start with https:// or http://; using ") + base);
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The trailing slashes are gone by now, so a base ending in none, one or several of them gets
    // exactly one before the query.
    return base + "/?id=" + kApplicationId;
}

void GamePlayModeUI::ToMoreGameScene() { Engine::Application::OpenURL(MoreGamesAddress()); }

// --- ContinueDialogUI

void ContinueDialogUI::Awake() {
    if (_backgroundButton) backgroundSub_ = _backgroundButton->onClick.Subscribe([this] { Hide(); });
    if (_newGameButton) newGameSub_ = _newGameButton->onClick.Subscribe([this] { OnNewGameClick(); });
    if (_continueButton) continueSub_ = _continueButton->onClick.Subscribe([this] { OnContinueClick(); });
    // The back key closes the dialog just as a click on the background does;
    // GlobalSettings::AnswerBack calls this handler for the open dialog on top.
    if (auto* modal = GetComponent<Engine::UI::ModalPanel>()) modal->onBack = [this] { Hide(); };
    Hide();
}

void ContinueDialogUI::Hide() { gameObject()->SetActive(false); }

// The dialog closes before the ad is requested. Both callbacks use a static method and capture
// nothing, so they do not depend on this dialog still existing when the ad ends.
void ContinueDialogUI::OnNewGameClick() {
    Hide();
    Analytic::ClickButton(kPage, "popup.newgame");
    // Whatever the ad does, the player gets the new game; a failure's message is not shown.
    AdsController::ShowIntertitialAds([] { ToGlimmerNewGame(); }, [](const std::string&) { ToGlimmerNewGame(); });
}

void ContinueDialogUI::OnContinueClick() {
    Analytic::ClickButton(kPage, "popup.continue");
    ToGlimmer();
}

void ContinueDialogUI::ToGlimmerNewGame() {
    // The reset has to come before the load, so that the classic scene starts from the cleared
    // progress.
    GlimmerRepository::Instance().Reset();
    Loader::Load(Loader::Scene::GlimmerGameScene);
}

void ContinueDialogUI::ToGlimmer() { Loader::Load(Loader::Scene::GlimmerGameScene); }

// --- GamePlayModeUIButon

void GamePlayModeUIButon::Setup(const std::string& text, std::function<void()> OnClick) {
    if (btnText) btnText->text = text;
    if (button) button->AddListener(std::move(OnClick));
}

// --- DebugUI

void DebugUI::Awake() {
    if (timeRushButton) clickSub_ = timeRushButton->onClick.Subscribe([this] { ToTimeRushScene(); });
}

// Goes straight to the loader: no unlock check is made and no click is reported to Analytic.
void DebugUI::ToTimeRushScene() { Loader::Load(Loader::Scene::TimeRushGameScene); }

}  // namespace Corvane
