#pragma once
#include "platform/core/Prefab.h"
#include "props/BasePropsAction.h"

namespace Corvane {

// Clears the 3 x 3 square around its cell, one gem after another, column by column.
class GemBombPropsAction : public BaseGemPropsAction {
public:
    // Raised when the bomb goes off, with its cell; the prop's own handler shows the explosion.
    Engine::Event<GemGridPosition*> OnBombStart;

    Engine::Prefab BombVisualTemplate;
    float destoryBombGemInterval = 0.1f;
    float showBombTime = 0.2f;
    float showBombVisualTime = 0.2f;

    void Interact(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    void GemInteract(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    // Valid, non-empty cells of the square, column by column from the left, bottom to top.
    std::vector<GemGridPosition*> GetPropsAreaGridPositionList(int targetX, int targetY) override;
    Engine::Routine DestoryBombAreaGemGridPosition(int x, int y, bool changeGem);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowBombVisual(GemGridPosition* cell);
    Engine::Subscription visualSub_;
};

}  // namespace Corvane
