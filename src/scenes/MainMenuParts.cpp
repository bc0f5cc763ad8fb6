/*
 * Keeps menu pieces moving and reports the menu's state: followers replay the state of a source
 * animator, gems are offset from their resting place by sines of the clock, and a writer adds a
 * "menu" object to the JSON dump. Mirroring and drifting also run once in Start, before the first
 * Update. The writer reads through pointers set from outside and turns a null one into false or
 * empty text.
 */
#include "scenes/MainMenuParts.h"

#include <cmath>

#include "platform/core/Animator.h"
#include "platform/core/Motion.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "services/SettingRepository.h"
#include "shell/TimeRushLockUI.h"

namespace Corvane {

void AnimatorStateMirror::Start() { Sync(); }
void AnimatorStateMirror::Update() { Sync(); }

void AnimatorStateMirror::Sync() {
    // The last state is remembered so that the followers' clips are not started again on every
    // frame.
    if (!source || source->currentState() == mirrored_) return;
    mirrored_ = source->currentState();
    for (Engine::Animator* follower : followers)
        if (follower) follower->Play(mirrored_);
}

void MenuGemDrift::Start() {
    // The rest place is taken before the first Update moves the gem; offsets are added to it, so
    // they do not pile up.
    if (auto* rt = GetComponent<Engine::RectTransform>()) rest_ = rt->anchoredPosition;
    restAngle_ = transform().localRotation;
    Update();
}

void MenuGemDrift::Update() {
    auto* rt = GetComponent<Engine::RectTransform>();
    if (!rt || period <= 0) return;
    if (Engine::Motion::Reduced()) {
        rt->anchoredPosition = rest_;
        transform().localRotation = restAngle_;
        return;
    }
    // With period 9 and phase 0.25, time 4.5 gives 0.75 of a loop, a turn of about 4.71 radians.
    const float turn = 6.2831853f * (static_cast<float>(Engine::Time::time) / period + phase);
    // Two unrelated rates make a slow loop that never looks like a plain back-and-forth.
    rt->anchoredPosition = {rest_.x + amplitude.x * std::sin(turn), rest_.y + amplitude.y * std::sin(turn * 0.73f + 1.1f)};
    transform().localRotation = restAngle_ + swing * std::sin(turn * 0.51f + 0.4f);
}

void MainMenuStateDump::WriteState(nlohmann::json& root) const {
    auto shown = [](const Engine::GameObject* o) { return o && o->activeInHierarchy(); };
    nlohmann::json menu;
    menu["timeRushLocked"] = timeRushButton && timeRushButton->isLocked;
    menu["lockTipsShown"] = shown(lockTips);
    menu["continueDialogShown"] = shown(continueDialog);
    menu["congratulationShown"] = shown(congratulation);
    menu["progressText"] = progressText ? progressText->text : "";
    menu["classicCaption"] = classicCaption ? classicCaption->text : "";
    menu["bestText"] = bestText ? bestText->text : "";
    auto& settings = SettingRepository::Instance();
    menu["music"] = music && settings.IsSettingEnable(music);
    menu["sound"] = sound && settings.IsSettingEnable(sound);
    menu["motion"] = motion && settings.IsSettingEnable(motion);
    root["menu"] = menu;
}

}  // namespace Corvane
