#include "props/PropsActionManager.h"

#include "board/BaseLevelGrid.h"
#include "classic/AIEventManager.h"

namespace Corvane {

Engine::Event<BasePropsAction*> BasePropsAction::OnPropsConsumed;

bool BasePropsAction::IsInteractable(BaseLevelGrid* grid, int x, int y) {
    return grid->IsValidPosition(x, y) && !grid->IsEmpty(x, y);
}

void BasePropsAction::ActionStart(BaseLevelGrid* grid, std::function<void()> onComplete, bool consumedProps) {
    levelGrid = grid;
    action = std::move(onComplete);
    AIEventManager::OnUIAction.Raise();
    if (consumedProps) OnPropsConsumed.Raise(this);
}

void BasePropsAction::ActionComplete() {
    auto done = std::move(action);
    action = nullptr;
    levelGrid = nullptr;
    if (done) done();
}

void PropsActionManager::Awake() {
    basePropsActionArray.clear();
    for (auto& c : gameObject()->components())
        if (auto* p = dynamic_cast<BasePropsAction*>(c.get())) basePropsActionArray.push_back(p);
}

void PropsActionManager::SetPropsAction(BasePropsAction* action) {
    selectedAction = action;
    if (OnSelectPropsActionChange.HasSubscribers())
        OnSelectPropsActionChange.Raise(this, OnSelectPropsActionChangeEventArgs{action});
    if (OnSelectActionChange) OnSelectActionChange(action);
}

BasePropsAction* PropsActionManager::FindPropsAction(const PropsSO* propsSO) const {
    for (auto* p : basePropsActionArray)
        if (p->MatchPropsSO(propsSO)) return p;
    return nullptr;
}

}  // namespace Corvane
