#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "board/GemGrid.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace Engine {
class SpriteRenderer;
}

namespace Corvane {

class GlimmerVisual;
struct GemSO;

// The still picture of one gem in the growth row.
class GrowupGemGridVisual : public Engine::Component {
public:
    Engine::SpriteRenderer* spriteRenderer = nullptr;  // set in the template
    std::shared_ptr<GemGrid> gemGrid;

    // A copy of `gemTemplate` under `parent`, placed on the gem's growth cell and showing its kind.
    static GrowupGemGridVisual* CreateGemGridVisual(const Engine::Prefab& gemTemplate, std::shared_ptr<GemGrid> gemGrid,
                                                    Engine::Transform* parent);
    void Setup(std::shared_ptr<GemGrid> value) { gemGrid = std::move(value); }
    void SetGem(const GemSO* gem);
};

// Shows the growth row and hands each growth gem over to the board's visual layer when the
// board moves up, so the new row-0 gem starts where its growth sprite was. Its sprites are
// children of its own node; sharing the node with the board's GlimmerVisual makes a board
// rebuild sweep them away with the old board.
class TimeRushGridVisual : public Engine::Component {
public:
    GlimmerVisual* glimmerVisual = nullptr;  // scene data
    Engine::Prefab growupGemTemplate;        // scene data
    std::unordered_map<const GemGrid*, GrowupGemGridVisual*> growupGridVisualMap;

    // Forgets every growth sprite without destroying it.
    void ResetVisualMap();
    void CreateGemGridVisualAsync(const std::shared_ptr<GemGridSystem>& growupGrid);
    void Clear() { growupGridVisualMap.clear(); }
    void CreateGrowupGemGrid(GemGridPosition* gemGridPosition);
    void RemoveGrowupGemGrid(const std::shared_ptr<GemGrid>& growupGemGrid);
    void MoveGemGridUp(const std::shared_ptr<GemGrid>& growupGemGrid, const std::shared_ptr<GemGrid>& newGemGrid);
    // The board visuals of pushed-out gems go at once, without the removal animation.
    void RemoveUnReachableGemGrid(const std::vector<std::shared_ptr<GemGrid>>& topGemGridArray);
};

}  // namespace Corvane
