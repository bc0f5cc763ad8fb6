#pragma once
#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "props/PropsSO.h"

namespace Corvane {

class AIEventManager;
class BaseLevelGrid;
class GemGridPosition;
struct GemSO;

// Base of every power-up. A use takes the board, works through the board rules, reports removed
// gems on the event hub and ends by calling the completion callback exactly once.
//   Selected use: the turn cycle calls Interact on the tapped cell (one stock unit consumed).
//   Gem use: a prop gem on the board was tapped; GemInteract (nothing consumed).
class BasePropsAction : public Engine::Component {
public:
    // Raised when a selected use starts; the prop buttons take a unit off the stock.
    static Engine::Event<BasePropsAction*> OnPropsConsumed;

    const PropsSO* propsSO = nullptr;
    // Completion callback and board of the use now running; both empty when idle.
    std::function<void()> action;
    BaseLevelGrid* levelGrid = nullptr;

    // May the selected prop be applied at (x, y)? Base: a cell on the board that holds a gem.
    virtual bool IsInteractable(BaseLevelGrid* levelGrid, int x, int y);
    virtual void Interact(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) = 0;
    virtual void GemInteract(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) = 0;
    // The cells the prop works on around the target, read from the board of the running use.
    virtual std::vector<GemGridPosition*> GetPropsAreaGridPositionList(int targetX, int targetY) = 0;

    // The cells a selected use at (x, y) would work on, the tapped cell included, for the board's
    // preview; only reads `grid`. Empty while a use runs or where the prop cannot act.
    virtual std::vector<GemGridPosition*> PreviewArea(BaseLevelGrid* grid, int x, int y);

    // First step of a selected use: takes the board, plays the action sound and, when
    // `consumedProps`, has the prop's button take one unit off the stock.
    void ActionStart(BaseLevelGrid* levelGrid, std::function<void()> action, bool consumedProps);
    // Last step of every use: hands the board back.
    void ActionComplete();
    // Drops the use now running without calling its callback, because the board it works on is
    // being replaced (a new level or game); an idle prop is left alone.
    virtual void AbortUse();
    // A use waiting on the player ends as the player's cancel would; false when there is none.
    // Base: no prop waits on the player.
    virtual bool CancelWaiting() { return false; }
    bool MatchPropsSO(const PropsSO* other) const { return other == propsSO; }
    bool IsIdle() const { return !action && !levelGrid; }

    // Takes the scene's hub once; a prop that wires more calls this from its own Awake.
    void Awake() override;

protected:
    AIEventManager* hub_ = nullptr;  // nullptr when the scene has none

    // First step of a gem use: takes the board and plays the action sound; consumes nothing.
    void GemActionStart(BaseLevelGrid* levelGrid, std::function<void()> action);
    // Tells the game managers how many cells the use cleared (10 points each).
    void ReportDestroy(GemGridPosition* cell, int count);
    // An effect from `visualTemplate` at the cell's world position (keeping the template's z),
    // destroyed `lifetime` seconds later whatever the use does meanwhile.
    static Engine::GameObject* SpawnVisual(const Engine::Prefab& visualTemplate, GemGridPosition* cell, float lifetime);
    // For props without a gem form.
    [[noreturn]] void ThrowNotImplemented(const char* what) const;
};

// A prop that also lies on the board as a prop gem of its own kind.
class BaseGemPropsAction : public BasePropsAction {
public:
    const GemSO* gemSO = nullptr;

    // Is `kind` this prop's gem? Base: it is `gemSO`.
    virtual bool HasMatchGemSO(const GemSO* kind);

    // Turns the gem at (x, y) into `kind` through the board, then waits `delayTime`: a selected
    // use first makes the tapped gem its prop gem, so it looks like a gem use.
    Engine::Routine ChangeGemSO(int x, int y, const GemSO* kind, float delayTime);
};

}  // namespace Corvane
