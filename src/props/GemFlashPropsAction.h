#pragma once
#include "content/FlashGroupSO.h"
#include "platform/core/Prefab.h"
#include "props/BasePropsAction.h"

namespace Corvane {

// Clears every gem of one colour on the whole board, and every flash gem of that colour.
// One flash prop answers for the flash gems of all colours of its group.
class GemFlashPropsAction : public BaseGemPropsAction {
public:
    // Raised when the flash fires, with the tapped cell; the prop's own handler shows the flash.
    Engine::Event<GemGridPosition*> OnFlashStart;

    Engine::Prefab flashVisualTemplate;
    const FlashGroupSO* flashGroupSO = nullptr;
    float delayTimeBeforeDestory = 0.2f;
    float flashVisualAnimTime = 0.5f;
    float changeDelayTime = 0.2f;
    float destoryGemInterval = 0.05f;

    const FlashGroupSO* FlashGroup() const { return flashGroupSO; }

    void Interact(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    void GemInteract(BaseLevelGrid* levelGrid, int x, int y, std::function<void()> action) override;
    // A cell with a normal (not prop) gem.
    bool IsInteractable(BaseLevelGrid* levelGrid, int x, int y) override;
    // Every gem of the tapped colour and of its flash gem: the tapped gem becomes that flash gem first.
    std::vector<GemGridPosition*> PreviewArea(BaseLevelGrid* grid, int x, int y) override;
    // Any flash kind of the group.
    bool HasMatchGemSO(const GemSO* kind) override;
    // Every cell of the board holding the flash kind at (x, y) or its colour, in board scan order.
    std::vector<GemGridPosition*> GetPropsAreaGridPositionList(int x, int y) override;
    const GemSO* FindMatchColorGem(const GemSO* flashGemSO) const { return flashGroupSO->FindMatchColorGem(flashGemSO); }
    const GemSO* FindMatchFlashGem(const GemSO* colorGemSO) const { return flashGroupSO->FindMatchFlashGem(colorGemSO); }
    Engine::Routine DestoryMatchGemGrid(int x, int y, bool isSelectPropsAction);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowFlashVisual(GemGridPosition* cell);
    Engine::Subscription visualSub_;
};

}  // namespace Corvane
