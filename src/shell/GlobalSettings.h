#pragma once
#include "platform/core/GameObject.h"

namespace Engine::UI {
class ModalPanel;
}

namespace Corvane {

// The one settings object of the process; survives scene loads. A later copy removes itself.
class GlobalSettings : public Engine::Component {
public:
    static GlobalSettings* Instance;
    static constexpr int kDefaultTimerushUnlockScore = 16000;
    int timerushUnlockScore = kDefaultTimerushUnlockScore;

    int GetTimerushUnlockScore() const { return timerushUnlockScore; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void ResetForTests() { Instance = nullptr; }
    // The open dialog on top of the scene, or null.
    static Engine::UI::ModalPanel* TopDialog();
    // The back key (Escape, the browser's back): closes the ad or the menu's dialog on top and
    // returns true; false only in the main menu with nothing open, where it means leave.
    static bool AnswerBack();
    static bool InMainMenu();

private:
    bool duplicate_ = false;
};

}  // namespace Corvane
