#pragma once
#include "platform/core/Prefab.h"
#include "props/BasePropsAction.h"

namespace Corvane {

// Removes its own gem, then freezes time for frozenTime seconds: the hub's frozen start and end
// stop the time-rush growth, and the gem animations run slower meanwhile. Play resumes as soon
// as the gem is gone; a new freeze restarts the wait, so only the last one raises the end.
class GemFrozenPropsAction : public BaseGemPropsAction {
public:
    Engine::GameObject* snowParticleObject = nullptr;  // activated when a freeze starts
    Engine::Prefab fronzenVisualTemplate;
    float fronzenVisualTime = 0.2f;
    float frozenTime = 5;
    float changeDelayTime = 0.2f;

    void Interact(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    void GemInteract(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    // The cell alone.
    std::vector<GemGridPosition*> GetPropsAreaGridPositionList(int x, int y) override;
    Engine::Routine Frozen(int x, int y, bool exchange);
    // A freeze already running (the wait after the callback) goes on; a use before its callback
    // is dropped, and the earlier freeze it had stopped is ended at once.
    void AbortUse() override;
    // True from the freeze's start to its end.
    bool IsFreezing() const { return freezing_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void EndFreezeForNewGame();
    Engine::Subscription gameStartSub_;
    bool freezing_ = false;
};

}  // namespace Corvane
