#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/GameObject.h"

namespace Corvane {

class BaseLevelGrid;

// A prop kind; props are matched by the asset's identity.
struct PropsSO {
    std::string propsName;
};

// Base of every power-up. A selected use runs through Interact and ends by calling the
// completion callback exactly once.
class BasePropsAction : public Engine::Component {
public:
    // Raised when a selected use starts; the prop buttons take a unit off the stock.
    static Engine::Event<BasePropsAction*> OnPropsConsumed;

    const PropsSO* propsSO = nullptr;
    std::function<void()> action;
    BaseLevelGrid* levelGrid = nullptr;

    // May the prop be applied at (x, y)? Base: a cell on the board that holds a gem.
    virtual bool IsInteractable(BaseLevelGrid* grid, int x, int y);
    virtual void Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) = 0;
    virtual void GemInteract(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) = 0;

    void ActionStart(BaseLevelGrid* grid, std::function<void()> onComplete, bool consumedProps);
    void ActionComplete();
    bool MatchPropsSO(const PropsSO* other) const { return other == propsSO; }
};

// Holds the props of a gem-mode scene (the prop components on its own object) and the one
// that the next board tap applies.
class PropsActionManager : public Engine::Component {
public:
    struct OnSelectPropsActionChangeEventArgs {
        BasePropsAction* action = nullptr;
    };
    std::function<void(BasePropsAction*)> OnSelectActionChange;
    Engine::Event<PropsActionManager*, const OnSelectPropsActionChangeEventArgs&> OnSelectPropsActionChange;

    BasePropsAction* selectedAction = nullptr;
    std::vector<BasePropsAction*> basePropsActionArray;

    void SetPropsAction(BasePropsAction* action);
    void SetPropsAction(const PropsSO* propsSO) { SetPropsAction(FindPropsAction(propsSO)); }
    bool HasSelectAction() const { return selectedAction != nullptr; }
    // Callers test HasSelectAction first.
    bool IsInteractable(BaseLevelGrid* grid, int x, int y) { return selectedAction->IsInteractable(grid, x, y); }
    void Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
        selectedAction->Interact(grid, x, y, std::move(onComplete));
    }
    BasePropsAction* FindPropsAction(const PropsSO* propsSO) const;

    void Awake() override;
};

}  // namespace Corvane
