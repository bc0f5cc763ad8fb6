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

private:
    bool duplicate_ = false;
};

}  // namespace Corvane
