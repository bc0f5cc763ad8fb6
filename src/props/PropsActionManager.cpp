#include "props/PropsActionManager.h"

namespace Corvane {

void PropsActionManager::Awake() {
    basePropsActionArray.clear();
    for (auto& c : gameObject()->components())
        if (auto* p = dynamic_cast<BasePropsAction*>(c.get())) basePropsActionArray.push_back(p);
}

void PropsActionManager::SetPropsAction(BasePropsAction* action) {
    selectedAction = action;
    if (OnSelectPropsActionChange.HasSubscribers())
        OnSelectPropsActionChange.Raise(this, OnSelectPropsActionChangeEventArgs{action});
    OnSelectActionChange.Raise(action);
}

BasePropsAction* PropsActionManager::FindPropsAction(const PropsSO* propsSO) const {
    for (auto* p : basePropsActionArray)
        if (p->MatchPropsSO(propsSO)) return p;
    return nullptr;
}

void PropsActionManager::AbortUses() {
    for (auto* p : basePropsActionArray) p->AbortUse();
    // An aborted use never calls back, and its completion was what let go of the prop: a
    // selection left standing would be used again, for free, by the next tap on the new board.
    if (selectedAction) SetPropsAction(static_cast<BasePropsAction*>(nullptr));
}

bool PropsActionManager::CancelWaitingUse() {
    for (auto* p : basePropsActionArray)
        if (p->CancelWaiting()) return true;
    return false;
}

bool PropsActionManager::TryFindGemPropsAction(const GemSO* gemSO, BaseGemPropsAction*& matchGemPropsAction) const {
    for (auto* p : basePropsActionArray)
        if (auto* gemProps = dynamic_cast<BaseGemPropsAction*>(p); gemProps && gemProps->HasMatchGemSO(gemSO)) {
            matchGemPropsAction = gemProps;
            return true;
        }
    matchGemPropsAction = nullptr;
    return false;
}

}  // namespace Corvane
