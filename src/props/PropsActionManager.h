#pragma once
#include <functional>
#include <vector>

#include "gem/PropsHandOff.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "props/BasePropsAction.h"

namespace Corvane {

// Holds the props of a gem-mode scene (the prop components on its own object, gathered once on
// create) and the one that the next board tap applies. It clears the selection itself only when
// the uses are aborted.
class PropsActionManager : public Engine::Component, public PropsHandOff {
public:
    struct OnSelectPropsActionChangeEventArgs {
        BasePropsAction* action = nullptr;
    };
    // Both raised on every selection change, this one first; the prop buttons listen to the second.
    Engine::Event<PropsActionManager*, const OnSelectPropsActionChangeEventArgs&> OnSelectPropsActionChange;
    Engine::Event<BasePropsAction*> OnSelectActionChange;

    BasePropsAction* selectedAction = nullptr;
    std::vector<BasePropsAction*> basePropsActionArray;

    // Selects `action`, or clears the selection with nullptr.
    void SetPropsAction(BasePropsAction* action) override;
    // Selects the first prop of that kind; with none the selection is cleared.
    void SetPropsAction(const PropsSO* propsSO) { SetPropsAction(FindPropsAction(propsSO)); }
    bool HasSelectAction() const override { return selectedAction != nullptr; }
    // Callers test HasSelectAction first.
    bool IsInteractable(BaseLevelGrid* grid, int x, int y) override { return selectedAction->IsInteractable(grid, x, y); }
    void Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) override {
        selectedAction->Interact(grid, x, y, std::move(onComplete));
    }
    BasePropsAction* FindPropsAction(const PropsSO* propsSO) const;
    // Every prop drops its running use and the selection is cleared; the turn cycle calls this
    // before it builds a new board.
    void AbortUses() override;
    bool CancelWaitingUse() override;
    // The first gem prop claiming `gemSO`; false with `matchGemPropsAction` set to nullptr when none does.
    bool TryFindGemPropsAction(const GemSO* gemSO, BaseGemPropsAction*& matchGemPropsAction) const override;

    void Awake() override;
};

}  // namespace Corvane
