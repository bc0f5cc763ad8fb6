/*
 * Shows a timed message by switching its object on and off: SetText activates it, OnEnable
 * restarts the timer, and Update hides it once more than showTime seconds have passed.
 */
#include "gem/Toast.h"

#include "platform/core/Time.h"

namespace Corvane {

Toast* Toast::Instance = nullptr;

void Toast::ShowToast(const std::string& toastText) {
    if (Instance) Instance->SetText(toastText);
}

void Toast::SetText(const std::string& text) {
    if (toastText) toastText->text = text;
    gameObject()->SetActive(true);
}

void Toast::Hide() { gameObject()->SetActive(false); }

void Toast::Awake() { Instance = this; }
void Toast::Start() { Hide(); }
void Toast::OnEnable() { timer = 0; }

void Toast::Update() {
    timer += Engine::Time::deltaTime;
    if (showTime < timer) Hide();
}

void Toast::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace Corvane
