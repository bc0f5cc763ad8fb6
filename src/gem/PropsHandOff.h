#pragma once
#include <functional>

namespace Corvane {

class BaseGemPropsAction;
class BaseLevelGrid;
class BasePropsAction;
struct GemSO;

// What a turn cycle asks of the props (the prop manager answers): whether one is selected, whether
// it can act on a cell, the hand-off of a tap to it, and a prop gem's action.
class PropsHandOff {
public:
    virtual bool HasSelectAction() const = 0;
    virtual bool IsInteractable(BaseLevelGrid* grid, int x, int y) = 0;
    virtual void Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) = 0;
    // Selects `action`, or clears the selection with nullptr.
    virtual void SetPropsAction(BasePropsAction* action) = 0;
    // Every prop drops its running use and the selection is cleared: the board they work on is
    // about to be replaced.
    virtual void AbortUses() = 0;
    // A use that waits on the player (the colour-change palette) ends as the player's cancel would;
    // true when one did. The board may not wait for the player (a due time-rush push).
    virtual bool CancelWaitingUse() = 0;
    virtual bool TryFindGemPropsAction(const GemSO* gemSO, BaseGemPropsAction*& matchGemPropsAction) const = 0;

protected:
    ~PropsHandOff() = default;
};

}  // namespace Corvane
