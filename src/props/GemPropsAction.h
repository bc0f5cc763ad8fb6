#pragma once
#include "props/BasePropsAction.h"

namespace Corvane {

// The simplest prop: turns the tapped cell into its configured gem kind, in the same frame.
// It removes nothing, reports nothing and has no gem form.
class GemPropsAction : public BasePropsAction {
public:
    const GemSO* gemSO = nullptr;

    void Interact(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    void GemInteract(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    std::vector<GemGridPosition*> GetPropsAreaGridPositionList(int targetX, int targetY) override;
};

}  // namespace Corvane
