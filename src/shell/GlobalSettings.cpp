#include "shell/GlobalSettings.h"

#include "platform/core/Application.h"
#include "platform/core/Haptics.h"
#include "platform/core/Input.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"
#include "platform/standins/SampleAdOverlay.h"
#include "shell/Loader.h"

namespace Corvane {

namespace {
[[maybe_unused]] const bool kGlobalSettingsResetRegistered = Engine::ResetRegistry::Add("GlobalSettings", [] { GlobalSettings::ResetForTests(); });
}  // namespace

GlobalSettings* GlobalSettings::Instance = nullptr;

void GlobalSettings::Awake() {
    if (Instance) {
        duplicate_ = true;
        Engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void GlobalSettings::Start() {
    if (duplicate_) return;
    Engine::Time::targetFrameRate = 60;
    Engine::Haptics::Init();
}

void GlobalSettings::Update() {
    if (duplicate_) return;
    using Engine::Input;
    using Engine::KeyCode;
    if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetKeyDown(KeyCode::Back)) return;
    // In a game Escape belongs to its pause, unless an ad is up.
    if (!Engine::SampleAdOverlay::Current() && !InMainMenu()) return;
    if (!AnswerBack()) Engine::Application::Quit();
    // Answered: nothing beneath takes the same press.
    Input::UseKeyDown(KeyCode::Escape);
    Input::UseKeyDown(KeyCode::Back);
}

bool GlobalSettings::InMainMenu() {
    return Engine::World::Instance().GetActiveScene().name == Loader::SceneName(Loader::Scene::MainMenuScene);
}

bool GlobalSettings::AnswerBack() {
    // What is on top goes first: an ad (in every scene), then the menu's open dialog.
    if (auto* ad = Engine::SampleAdOverlay::Current()) {
        ad->Back();
        return true;
    }
    if (!InMainMenu()) return true;  // a game never quits on the back key
    Engine::UI::ModalPanel* top = TopDialog();
    if (!top) return false;
    if (top->onBack) top->onBack();
    return true;
}

Engine::UI::ModalPanel* GlobalSettings::TopDialog() {
    // Dialogs are made in drawing order: the last open one is on top.
    Engine::UI::ModalPanel* top = nullptr;
    for (auto* m : Engine::World::Instance().FindObjectsOfType<Engine::UI::ModalPanel>())
        if (m->isActiveAndEnabled()) top = m;
    return top;
}

}  // namespace Corvane
