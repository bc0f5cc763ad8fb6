#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Animator.h"
#include "platform/core/Event.h"
#include "platform/core/UI.h"
#include "props/PropsSO.h"

namespace Corvane {

class BasePropsAction;
class PropsActionManager;

// The button of one prop: a stock badge, or the ad mark when the stock is empty. A press selects
// the prop while stock is left, else asks for a rewarded video whose reward adds one unit. It
// highlights itself while its prop is selected and takes a unit off when its selected use starts.
class ActionButtonSingleUI : public Engine::Component {
public:
    // A press that selects (or deselects) a prop, and a unit rewarded: what a replay records.
    static Engine::Event<const PropsSO*> OnAnySelectPress;
    static Engine::Event<const PropsSO*> OnAnyReward;
    // Adds one unit of `kind` as a watched rewarded video does, and shows it on its buttons.
    static void GrantOne(const PropsSO* kind);

    Engine::UI::Button* actionButton = nullptr;
    Engine::Animator* animator = nullptr;  // bool "selected"
    Engine::UI::Image* adImage = nullptr;
    Engine::GameObject* badgeObject = nullptr;
    Engine::UI::Text* countText = nullptr;
    const PropsSO* propsSO = nullptr;
    PropsActionManager* propsActionManager = nullptr;
    int64_t clickInterval = 1;  // seconds between two accepted refill requests
    int64_t lastClickTime = 0;  // Unix seconds

    void UpdatePropsCount();
    int GetCount() const;
    // Asks for a rewarded video unless the last request is less than clickInterval old.
    void ShowAd();
    void SetSelectPropsAction();
    void SetActionSelected(bool isActionSelected);
    bool IsActionSelected() const { return selected_; }

    void BasePropsAction_OnAnyPropsActionStart(BasePropsAction* action);
    void PropsActionManager_OnSelectActionChange(BasePropsAction* action);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Press();

    Engine::Subscription consumedSub_, selectSub_;
    bool selected_ = false;
};

}  // namespace Corvane
