/*
 * Shows a one-time card at the start of a time rush run and stops the game clock while it is open.
 * Show saves the time scale and sets it to 0; Release puts it back, from Close or from OnDestroy,
 * and holding_ keeps the two paired.
 */
#include "shell/TimeRushIntroUI.h"

#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "shell/Loader.h"

namespace Corvane {

void TimeRushIntroUI::Awake() {
    if (closeButton)
        closeButton->AddListener([this] { Close(); });
    else
        Engine::Log::Error("TimeRushIntroUI on '" + gameObject()->name + "': closeButton is not set");
    // Hidden first because Show returns at once on an active object, and would then never stop the
    // clock.
    gameObject()->SetActive(false);
    if (ShouldShow()) Show();
}

bool TimeRushIntroUI::ShouldShow() {
    // Entered through the loader, that is from the menu, and never explained before.
    return Loader::targetScene == Loader::Scene::TimeRushGameScene && Engine::PreferenceStore::GetInt(KEY_INTRO_SHOWN, 0) != 1;
}

void TimeRushIntroUI::Show() {
    if (IsShown()) return;
    gameObject()->SetActive(true);
    if (!holding_) {
        savedTimeScale_ = Engine::Time::timeScale;
        Engine::Time::timeScale = 0;
        holding_ = true;
    }
}

void TimeRushIntroUI::Close() {
    Engine::PreferenceStore::SetInt(KEY_INTRO_SHOWN, 1);
    Engine::PreferenceStore::Save();
    gameObject()->SetActive(false);
    Release();
}

void TimeRushIntroUI::Release() {
    if (!holding_) return;
    holding_ = false;
    Engine::Time::timeScale = savedTimeScale_;
}

// The time scale is global, so a card destroyed while open must still give it back; after Close
// this does nothing.
void TimeRushIntroUI::OnDestroy() { Release(); }

}  // namespace Corvane
