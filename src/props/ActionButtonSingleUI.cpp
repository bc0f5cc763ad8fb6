/*
 * Runs the button for one kind of prop. A press with stock selects the prop through
 * propsActionManager; a press without stock asks for a rewarded ad, whose reward leads to
 * GrantOne. The stock itself lives in PropsRepository: GrantOne adds one, the consumed event takes
 * one off, and UpdatePropsCount redraws from it after either change. The highlight follows the
 * manager's selection event, not the press.
 */
#include "props/ActionButtonSingleUI.h"

#include <string>

#include "gem/AIEventManager.h"
#include "platform/core/Log.h"
#include "props/PropsActionManager.h"
#include "props/PropsHints.h"
#include "props/PropsRepository.h"
#include "services/AdsController.h"
#include "services/Analytic.h"
#include "services/TimeUtils.h"
#include "gem/Toast.h"
#include "platform/core/World.h"

namespace Corvane {

Engine::Event<const PropsSO*> ActionButtonSingleUI::OnAnySelectPress;
Engine::Event<const PropsSO*> ActionButtonSingleUI::OnAnyReward;

void ActionButtonSingleUI::GrantOne(const PropsSO* kind) {
    PropsRepository& repository = PropsRepository::Instance();
    // Stored first, because the buttons read their count back from the repository when they
    // redraw.
    repository.SetPropsCount(kind, repository.GetPropsCount(kind) + 1);
    for (ActionButtonSingleUI* button : Engine::World::Instance().FindObjectsOfType<ActionButtonSingleUI>())
        if (button->propsSO == kind) button->UpdatePropsCount();
    if (kind) Toast::ShowToast(PropsHints::RewardText(kind->propsName));
    if (OnAnyReward.HasSubscribers()) OnAnyReward.Raise(kind);
    if (AIEventManager::OnReward.HasSubscribers()) AIEventManager::OnReward.Raise();
}

void ActionButtonSingleUI::Awake() {
    if (!propsSO || !actionButton || !propsActionManager)
        Engine::Log::Error("ActionButtonSingleUI on '" + gameObject()->name + "': propsSO, actionButton and propsActionManager must be set");
    if (actionButton) actionButton->AddListener([this] { Press(); });
}

void ActionButtonSingleUI::Start() { UpdatePropsCount(); }

void ActionButtonSingleUI::OnEnable() {
    consumedSub_ = BasePropsAction::OnPropsConsumed.Subscribe([this](BasePropsAction* a) { BasePropsAction_OnAnyPropsActionStart(a); });
    if (propsActionManager)
        selectSub_ = propsActionManager->OnSelectActionChange.Subscribe(
            [this](BasePropsAction* a) { PropsActionManager_OnSelectActionChange(a); });
}

void ActionButtonSingleUI::OnDisable() {
    // Both callbacks capture this button, so they must not outlive its enabled time.
    consumedSub_.Reset();
    selectSub_.Reset();
}

void ActionButtonSingleUI::Press() {
    if (!propsSO) return;
    // Read before anything acts on it, so the analytics get the stock as it was at the press.
    const int count = GetCount();
    if (count <= 0) {
        ShowAd();
    } else {
        if (OnAnySelectPress.HasSubscribers()) OnAnySelectPress.Raise(propsSO);
        SetSelectPropsAction();
    }
    Analytic::ClickProps(propsSO->propsName, count);
}

int ActionButtonSingleUI::GetCount() const { return PropsRepository::Instance().GetPropsCount(propsSO); }

void ActionButtonSingleUI::UpdatePropsCount() {
    const int count = GetCount();
    const bool empty = count <= 0;
    if (adImage) adImage->gameObject()->SetActive(empty);
    if (badgeObject) badgeObject->SetActive(!empty);
    if (countText && !empty) countText->text = std::to_string(count);
}

void ActionButtonSingleUI::ShowAd() {
    const int64_t now = TimeUtils::currentSeconds();
    // Presses too soon after the last accepted one are dropped without moving lastClickTime. With
    // a clickInterval of 2, a press at second 100 counts, 101 is dropped and 102 counts. The
    // no-ads message is held back the same way.
    if (now - lastClickTime < clickInterval) return;
    lastClickTime = now;
    // Without ads nothing can refill the stock: say so, as the other refusals do.
    if (!AdsController::Instance()) return Toast::ShowToast(AdsController::kNoAdsMessage);
    // Copied so that the reward callback does not depend on this button, which may be gone when
    // the ad ends.
    const PropsSO* kind = propsSO;
    AdsController::ShowRewardedAds(
        [kind] { GrantOne(kind); },
        [](const std::string& message) { Toast::ShowToast(message); });
}

void ActionButtonSingleUI::SetSelectPropsAction() {
    if (propsActionManager) propsActionManager->SetPropsAction(propsSO);
}

void ActionButtonSingleUI::SetActionSelected(bool isActionSelected) {
    selected_ = isActionSelected;
    if (animator) animator->SetBool("selected", isActionSelected);
}

void ActionButtonSingleUI::BasePropsAction_OnAnyPropsActionStart(BasePropsAction* action) {
    // The event can carry another kind of prop, which is ignored. Stock is taken here, on use, not
    // on selection: with 1 left the count becomes 0 and the button switches to its ad image.
    if (!action || action->propsSO != propsSO) return;
    PropsRepository::Instance().SetPropsCount(propsSO, GetCount() - 1);
    UpdatePropsCount();
}

void ActionButtonSingleUI::PropsActionManager_OnSelectActionChange(BasePropsAction* action) {
    // A null action means nothing is selected, which clears the highlight.
    SetActionSelected(action && action->propsSO == propsSO);
}

}  // namespace Corvane
