#pragma once
#include <functional>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/UI.h"

namespace Engine {
class Animator;
}

namespace Corvane {

// The time-rush button of the main menu: its lock state (animator bool "lock", trigger
// "unlocking"), the hint shown when pressed while locked, and under the caption the progress
// best/threshold while locked, the time-rush best once open.
class TimeRushButtonUI : public Engine::Component {
public:
    static constexpr const char* KEY_ANIM_STATE_LOCK = "lock";
    static constexpr const char* KEY_ANIM_STATE_UNLOCKING = "unlocking";
    // Bool set with "lock": motion is reduced, show the lock without moving.
    static constexpr const char* KEY_ANIM_STILL = "still";

    Engine::UI::Text* scoreText = nullptr;
    Engine::GameObject* lockTips = nullptr;
    Engine::UI::Button* moreGameButton = nullptr;
    Engine::Animator* animator = nullptr;
    bool isLocked = false;

    // "{0}/{1}": best score, slash, unlock threshold.
    static std::string ProgressText(int bestScore, int unlockScore);
    // The line under the caption for the current lock state.
    void UpdateScoreText();

    void OnButtonClick();
    void SetUnlock(bool anim);
    void SetLocked();
    void ShowLockTips();
    void ToTimeRushScene();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription clickSub_;
};

// The one-time dialog announcing the unlocked time-rush mode (animator bool "show").
class CongratulationDialogUI : public Engine::Component {
public:
    // Raised 0.5 s after the dialog opens.
    static Engine::Event<> OnShowCongratulation;

    std::function<void()> onDismiss;
    Engine::UI::Button* continueButton = nullptr;
    Engine::UI::Button* background = nullptr;
    Engine::Animator* animator = nullptr;

    void Show(std::function<void()> onDismiss);
    // Plays the close animation, then hides the dialog and calls onDismiss.
    void CloseDialog();

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription continueSub_, backgroundSub_;
    bool closing_ = false;
};

// Decides on each visit of the menu whether the time-rush mode is locked; unlocks it for good
// once the classic best score reaches the threshold, with the congratulation shown once.
class TimeRushLockManagerUI : public Engine::Component {
public:
    static constexpr const char* KEY_SHOW_CONGRATULATION = "show_congratulation";
    static constexpr const char* KEY_IS_TIMERUSH_UNLOCK = "is_timerush_unlock";

    CongratulationDialogUI* congratulationDialogUI = nullptr;
    TimeRushButtonUI* timeRushbuttonUI = nullptr;

    void UpdateVisual();
    static bool IsTimeRushUnlock();
    void SetTimeRushUnlock();
    bool HasShowCongratulation() const;
    void SetCongratulationHasShowed();
    void HideDialog();

    void Start() override;
};

// The unlock threshold of the global settings (its default when the scene has none, with an error line).
int TimeRushUnlockScore();

}  // namespace Corvane
