#pragma once
#include <string>

#include "platform/core/Prefab.h"
#include "props/BasePropsAction.h"

namespace Corvane {

// Sorts the gems of the 7 x 7 window around its cell by gem kind, so that kinds end up next to
// each other; the gems glide to their new cells. It removes nothing and reports nothing.
class GemReorderPropsAction : public BaseGemPropsAction {
public:
    // Raised when the gems start to glide, with the tapped cell; the prop's own handler shows
    // the swirl.
    Engine::Event<GemGridPosition*> OnReorderStart;

    Engine::Prefab reorderVisualTemplate;
    float reorderVisualTime = 0.6f;
    float exchangeTime = 0.5f;
    float changeGemDelayTime = 0.3f;
    float timeAfterExchange = 0.2f;

    void Interact(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    void GemInteract(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    // The window's valid, non-empty cells other than the tapped one, rows from the bottom, each
    // row from the left. The window is pushed inside the board at its edges.
    std::vector<GemGridPosition*> GetPropsAreaGridPositionList(int touchX, int touchY) override;
    GemGridPosition* FindFirstNormalGemGridPosition(const std::vector<GemGridPosition*>& list) const;
    void SetGemExchange(const std::vector<GemGridPosition*>& list, bool isExchange);
    // Quick sort of the cells' gems by asset name, last element as pivot.
    void QuickSortList(std::vector<GemGridPosition*>& list, int low, int heigh);
    int Partition(std::vector<GemGridPosition*>& list, int low, int high);
    void Swap(std::vector<GemGridPosition*>& list, int i, int j);
    Engine::Routine ExchangeGemGrid(int x, int y, bool changeGem);

    // The sort's order of asset names: letters without regard to case first, case deciding only
    // between otherwise equal names (lower before upper). Negative, zero or positive.
    static int CompareAssetNames(const std::string& a, const std::string& b);

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscription visualSub_;
};

}  // namespace Corvane
