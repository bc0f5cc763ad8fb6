#pragma once
#include "platform/core/Animator.h"
#include "props/BasePropsAction.h"

namespace Corvane {

// The hammer's picture: shown in front of the gems where it strikes, hidden again after a while.
class HammerVisual : public Engine::Component {
public:
    float animationTime = 1;
    Engine::Animator* animator = nullptr;  // has the trigger "hit"

    // Moves in front of the gems at `position`, shows, strikes, and hides animationTime later.
    void SetupHit(Engine::Vector3 position);
    void Show();
    void Hide();

    void Start() override;

private:
    Engine::Routine HideLater();
    Engine::RoutineHandle hideRoutine_;
};

// Knocks out the one tapped gem (also a prop gem, which does not fire). Selected use only.
class HammerPropsAction : public BasePropsAction {
public:
    // Raised when the strike lands, with the struck cell (sound and shake listen).
    Engine::Event<GemGridPosition*> OnHammerHit;

    Engine::GameObject* hammerVisualObject = nullptr;  // carries a HammerVisual
    float hammerAnimTime = 0.5f;
    float destoryTime = 0.2f;

    void Interact(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    void GemInteract(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    // The target cell alone.
    std::vector<GemGridPosition*> GetPropsAreaGridPositionList(int targetX, int targetY) override;

private:
    Engine::Routine DestoryHammerArea(int x, int y);
};

}  // namespace Corvane
