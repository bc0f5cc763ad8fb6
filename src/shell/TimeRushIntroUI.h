#pragma once
#include "platform/core/GameObject.h"

namespace Engine::UI {
class Button;
}

namespace Corvane {

// The card of the first entry into time rush from the menu: the rising board, the row that
// fills under it and the line the gems must not cross. Game time stands still while it shows,
// as under an ad; its button closes it for good ("timerush_intro_shown" in the preference store).
// A run started straight into the scene (--scene) skips it.
class TimeRushIntroUI : public Engine::Component {
public:
    static constexpr const char* KEY_INTRO_SHOWN = "timerush_intro_shown";

    Engine::UI::Button* closeButton = nullptr;

    bool IsShown() const { return gameObject()->activeSelf(); }
    static bool ShouldShow();
    void Show();
    void Close();

    void Awake() override;
    void OnDestroy() override;

private:
    void Release();
    bool holding_ = false;  // game time is held
    float savedTimeScale_ = 1;
};

}  // namespace Corvane
