/*
 * Draws the growth row as one sprite per gem and keeps those sprites in a map keyed by the gem's
 * address. A sprite is added when a gem grows and removed when a push carries the gem onto the
 * board. From then on GlimmerVisual draws the board gem that replaces it.
 */
#include "timerush/TimeRushGridVisual.h"

#include "content/GemSO.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"
#include "visual/GlimmerVisual.h"

namespace Corvane {

GrowupGemGridVisual* GrowupGemGridVisual::CreateGemGridVisual(const Engine::Prefab& gemTemplate,
                                                              std::shared_ptr<GemGrid> gemGrid, Engine::Transform* parent) {
    Engine::GameObject* object = gemTemplate.Instantiate(parent);
    auto* visual = object ? object->GetComponent<GrowupGemGridVisual>() : nullptr;
    if (!visual) {
        Engine::Log::Error("GrowupGemGridVisual: the growth gem template has no GrowupGemGridVisual");
        if (object) Engine::Destroy(object);
        return nullptr;
    }
    object->transform.SetPosition(gemGrid->GetWorldPosition());
    // Read before the move below, which leaves gemGrid null.
    const GemSO* kind = gemGrid->GetGem();
    visual->Setup(std::move(gemGrid));
    visual->SetGem(kind);
    return visual;
}

void GrowupGemGridVisual::SetGem(const GemSO* gem) {
    if (spriteRenderer) spriteRenderer->sprite = gem ? gem->sprite : nullptr;
}

void TimeRushGridVisual::ResetVisualMap() {
    StopAllRoutines();
    while (!growupGridVisualMap.empty()) growupGridVisualMap.erase(growupGridVisualMap.begin());
}

// The grid argument goes unused: SetupGameStart has just emptied the growth row, so there is no
// gem to draw and clearing the map is enough.
void TimeRushGridVisual::CreateGemGridVisualAsync(const std::shared_ptr<GemGridSystem>&) { Clear(); }

void TimeRushGridVisual::CreateGrowupGemGrid(GemGridPosition* gemGridPosition) {
    const std::shared_ptr<GemGrid>& gem = gemGridPosition->GetGemGrid();
    // If the template fails, no entry is made and the gem grows without a sprite;
    // RemoveGrowupGemGrid then finds nothing and returns.
    if (auto* visual = GrowupGemGridVisual::CreateGemGridVisual(growupGemTemplate, gem, &transform()))
        growupGridVisualMap[gem.get()] = visual;
}

void TimeRushGridVisual::RemoveGrowupGemGrid(const std::shared_ptr<GemGrid>& growupGemGrid) {
    auto it = growupGridVisualMap.find(growupGemGrid.get());
    if (it == growupGridVisualMap.end()) return;
    GrowupGemGridVisual* visual = it->second;
    growupGridVisualMap.erase(it);
    if (visual && !visual->IsDestroyed()) Engine::Destroy(visual->gameObject());
}

void TimeRushGridVisual::MoveGemGridUp(const std::shared_ptr<GemGrid>& growupGemGrid,
                                       const std::shared_ptr<GemGrid>& newGemGrid) {
    RemoveGrowupGemGrid(growupGemGrid);
    // The growth row lies one cell under row 0, so with cell size 1 the offset is (0, -1, 0): the
    // new gem starts on its growth cell.
    const Engine::Vector3 startOffset = growupGemGrid->GetWorldPosition() - newGemGrid->GetWorldPosition();
    if (glimmerVisual) glimmerVisual->InsertGemGrid(newGemGrid, startOffset);
}

void TimeRushGridVisual::RemoveUnReachableGemGrid(const std::vector<std::shared_ptr<GemGrid>>& topGemGridArray) {
    if (!glimmerVisual) return;
    // Entries are null for columns that had room for the push.
    for (const auto& gem : topGemGridArray)
        if (gem) glimmerVisual->RemoveGemGrid(gem, false);
}

}  // namespace Corvane
