#pragma once
#include <functional>
#include <vector>

#include "props/BasePropsAction.h"

namespace Corvane {

class PalleteSelectionUI;

// Repaints the tapped gem to a kind of the current level chosen on a palette shown above it.
// The unit is consumed when the palette opens; a cancel (the backdrop) gives nothing back.
// Selected use only.
class ChangePropsAction : public BasePropsAction {
public:
    // The kinds offered: the running level's gem list (the classic scene hands its game manager's).
    std::function<std::vector<const GemSO*>()> availableGemSOList;
    PalleteSelectionUI* palleteSelectionUI = nullptr;
    const GemSO* palleteGemSO = nullptr;  // shown in the cell while the palette is open
    float paletteWorldYOffset = 1.6f;

    void Interact(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    void GemInteract(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    // The target cell alone.
    std::vector<GemGridPosition*> GetPropsAreaGridPositionList(int targetX, int targetY) override;
    // Also closes the palette.
    void AbortUse() override;
    // A palette the player has not answered yet is closed as its backdrop would (the unit stays
    // taken); false when none is open.
    bool CancelWaiting() override;

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<const GemSO*> LevelGemSOList() const;
    void Select(const GemSO* kind);
    void Cancel();

    int touchX_ = 0;
    int touchY_ = 0;
    const GemSO* previousGemSO_ = nullptr;
    Engine::Subscription pauseSub_;
};

}  // namespace Corvane
