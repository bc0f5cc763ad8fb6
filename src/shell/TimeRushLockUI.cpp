/*
 * Decides from a stored best score whether time rush is open, and keeps the menu button in step
 * with that. The manager checks on Start, saves the unlock the first time the score suffices and
 * then runs the congratulation dialog, whose dismissal opens the button. The button answers a
 * press by its own isLocked flag, with either tips or a scene load, so that flag has to be set
 * before it is pressed.
 */
#include "shell/TimeRushLockUI.h"

#include "classic/GlimmerRepository.h"
#include "platform/core/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Motion.h"
#include "platform/core/PreferenceStore.h"
#include "services/Analytic.h"
#include "shell/GlobalSettings.h"
#include "shell/Loader.h"
#include "services/RoutineExtension.h"
#include "timerush/TimeRushRepository.h"

namespace Corvane {

int TimeRushUnlockScore() {
    if (GlobalSettings::Instance) return GlobalSettings::Instance->timerushUnlockScore;
    Engine::Log::Error("TimeRushLockManagerUI: no GlobalSettings in the scene; using the default unlock score");
    return GlobalSettings::kDefaultTimerushUnlockScore;
}

// --- TimeRushButtonUI

std::string TimeRushButtonUI::ProgressText(int bestScore, int unlockScore) {
    return std::to_string(bestScore) + "/" + std::to_string(unlockScore);
}

void TimeRushButtonUI::Awake() {
    if (auto* button = GetComponent<Engine::UI::Button>()) clickSub_ = button->onClick.Subscribe([this] { OnButtonClick(); });
}

void TimeRushButtonUI::OnDestroy() { clickSub_.Reset(); }

void TimeRushButtonUI::Start() { UpdateScoreText(); }

void TimeRushButtonUI::UpdateScoreText() {
    if (!scoreText) return;
    // Once open, the unlock progress says nothing new; the mode's own best does.
    scoreText->text = isLocked ? ProgressText(GlimmerRepository::Instance().GetBestScore(), TimeRushUnlockScore())
                               : "BEST " + std::to_string(TimeRushRepository::Instance().GetBestScore());
}

void TimeRushButtonUI::OnButtonClick() {
    Analytic::ClickTimeRushButton(isLocked);
    if (isLocked)
        ShowLockTips();
    else
        ToTimeRushScene();
}

// isLocked changes before the text is rebuilt, because UpdateScoreText picks its wording by it.
// Both come before the animator check, so a button without an animator still opens.
void TimeRushButtonUI::SetUnlock(bool anim) {
    isLocked = false;
    UpdateScoreText();
    if (!animator) return;
    animator->SetBool(KEY_ANIM_STATE_LOCK, false);
    if (anim) animator->SetTrigger(KEY_ANIM_STATE_UNLOCKING);
}

void TimeRushButtonUI::SetLocked() {
    isLocked = true;
    UpdateScoreText();
    if (!animator) return;
    animator->SetBool(KEY_ANIM_STILL, Engine::Motion::Reduced());
    animator->SetBool(KEY_ANIM_STATE_LOCK, true);
}

void TimeRushButtonUI::ShowLockTips() {
    if (lockTips) lockTips->SetActive(true);
    if (moreGameButton) moreGameButton->gameObject()->SetActive(false);
}

void TimeRushButtonUI::ToTimeRushScene() { Loader::Load(Loader::Scene::TimeRushGameScene); }

// --- CongratulationDialogUI

Engine::Event<> CongratulationDialogUI::OnShowCongratulation;

void CongratulationDialogUI::Awake() {
    if (continueButton) continueSub_ = continueButton->onClick.Subscribe([this] { CloseDialog(); });
    if (background) backgroundSub_ = background->onClick.Subscribe([this] { CloseDialog(); });
    if (auto* modal = GetComponent<Engine::UI::ModalPanel>()) modal->onBack = [this] { CloseDialog(); };
}

void CongratulationDialogUI::OnDestroy() {
    continueSub_.Reset();
    backgroundSub_.Reset();
}

void CongratulationDialogUI::Show(std::function<void()> dismiss) {
    Analytic::ViewUnlockPop();
    onDismiss = std::move(dismiss);
    // Cleared on each showing; left set by the previous close, it would make CloseDialog ignore
    // the buttons.
    closing_ = false;
    gameObject()->SetActive(true);
    if (animator) animator->SetBool("show", true);
    RoutineExtension::Delay(this, 0.5f, [] { OnShowCongratulation.Raise(); });
}

void CongratulationDialogUI::CloseDialog() {
    if (closing_) return;  // the backdrop and the button both close; one close is enough
    closing_ = true;
    if (animator) animator->SetBool("show", false);
    // The object stays active for half a second after "show" turns false, which leaves the
    // animator time to play the closing before it is hidden.
    RoutineExtension::Delay(this, 0.5f, [this] {
        // Called through a copy, so a dismiss that shows the dialog again and replaces onDismiss
        // does not destroy the function while it runs.
        auto dismiss = onDismiss;
        gameObject()->SetActive(false);
        if (dismiss) dismiss();
    });
}

// --- TimeRushLockManagerUI

void TimeRushLockManagerUI::Start() { UpdateVisual(); }

bool TimeRushLockManagerUI::IsTimeRushUnlock() { return Engine::PreferenceStore::GetInt(KEY_IS_TIMERUSH_UNLOCK, 0) == 1; }

void TimeRushLockManagerUI::SetTimeRushUnlock() {
    Engine::PreferenceStore::SetInt(KEY_IS_TIMERUSH_UNLOCK, 1);
    Engine::PreferenceStore::Save();
}

bool TimeRushLockManagerUI::HasShowCongratulation() const {
    return Engine::PreferenceStore::GetInt(KEY_SHOW_CONGRATULATION, 0) == 1;
}

void TimeRushLockManagerUI::SetCongratulationHasShowed() {
    Engine::PreferenceStore::SetInt(KEY_SHOW_CONGRATULATION, 1);
    Engine::PreferenceStore::Save();
}

void TimeRushLockManagerUI::HideDialog() {
    if (congratulationDialogUI) congratulationDialogUI->gameObject()->SetActive(false);
}

// Ends in one of three states: open without animation when the unlock or the congratulation is
// already on record, locked while the score is too low, or freshly unlocked, which plays the
// unlocking once.
void TimeRushLockManagerUI::UpdateVisual() {
    if (!timeRushbuttonUI) {
        Engine::Log::Error("TimeRushLockManagerUI on '" + gameObject()->name + "': timeRushbuttonUI is not set");
        return;
    }
    if (IsTimeRushUnlock()) {
        timeRushbuttonUI->SetUnlock(false);
        return;
    }
    // Reaching the score exactly is enough: with an unlock score of 500, a best of 499 stays
    // locked and 500 goes on.
    if (GlimmerRepository::Instance().GetBestScore() < TimeRushUnlockScore()) {
        timeRushbuttonUI->SetLocked();
        HideDialog();
        return;
    }
    // Saved before the dialog opens, so a run that ends while it is showing still finds time rush
    // open next time, by the first branch above.
    SetTimeRushUnlock();
    if (HasShowCongratulation()) {
        timeRushbuttonUI->SetUnlock(false);
        return;
    }
    SetCongratulationHasShowed();
    // Shown locked for now, so the unlocking animation has a locked state to start from. Until the
    // dialog is dismissed a press still counts as locked.
    timeRushbuttonUI->SetLocked();
    if (!congratulationDialogUI) {
        timeRushbuttonUI->SetUnlock(true);
        return;
    }
    // The callback captures the button pointer rather than this, so it does not depend on the
    // manager, but the button must still exist when the dialog closes.
    congratulationDialogUI->Show([button = timeRushbuttonUI] { button->SetUnlock(true); });
}

}  // namespace Corvane
