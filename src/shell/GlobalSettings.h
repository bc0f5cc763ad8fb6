#pragma once
#include "platform/core/GameObject.h"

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

private:
    bool duplicate_ = false;
};

}  // namespace Corvane
