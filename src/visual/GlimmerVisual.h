#pragma once
#include <memory>
#include <unordered_map>

#include "board/BoardVisual.h"
#include "board/GemGrid.h"
#include "content/GemSO.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

class GemGridVisual;

// The visual layer of one board: maps each gem record to its visual, builds a new board's
// visuals row by row and removes or replaces visuals when the board says so.
class GlimmerVisual : public Engine::Component, public BoardVisual {
public:
    Engine::Prefab gemTemplate;
    // Both offsets shrink to a tenth with motion reduced: the gems settle in from close by.
    float gemStartXOffset = 0;      // horizontal spread of the fly-in per column from the middle
    float gemGridStartYOffset = 0;  // vertical distance the gems fly in from
    static constexpr float createGemGridVisualRowTimeInterval = 0.1f;
    std::unordered_map<const GemGrid*, GemGridVisual*> gemGridVisualMap;

    // Every mapped visual plays its removal without a burst; the map ends empty.
    void ResetVisualMap() override;
    // Clears the layer, then builds `grid`'s visuals bottom row first, one row per interval.
    void CreateGemGridVisualAsync(std::shared_ptr<GemGridSystem> grid) override;
    // Destroys every child at once, also visuals still playing a removal.
    void Clear() override;
    void RemoveGemGrid(const std::shared_ptr<GemGrid>& gemGrid, bool animation) override;
    // Swaps the old record's visual for one of the new record, placed on the cell without a burst.
    void ChangeGemGrid(const std::shared_ptr<GemGrid>& oldGemGrid, const std::shared_ptr<GemGrid>& newGemGrid) override;
    GemGridVisual* InsertGemGrid(const std::shared_ptr<GemGrid>& gemGrid, Engine::Vector3 startOffset) override;

    GemGridVisual* GetGemGridVisual(const GemGrid* gemGrid) const override;
    void SetGemGridVisual(const GemGrid* gemGrid, GemGridVisual* visual);
    const Engine::Prefab& GetGemVisualTemplate(const GemSO* gemSO) const;

    // True while a build-up is still adding rows.
    bool IsBuilding() const { return building_; }
    // A dialog covers the board: the gems' animators sleep until it closes.
    bool IsHidden() const { return hidden_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine BuildGemGridVisuals(std::shared_ptr<GemGridSystem> grid);
    void StopBuildUp();

    void SetHidden(bool hidden);
    // A new visual of this layer sleeps with the others while the board is hidden.
    GemGridVisual* Adopt(GemGridVisual* visual);

    Engine::RoutineHandle buildRoutine_;
    Engine::Subscription coverSub_;
    bool building_ = false;
    bool hidden_ = false;
};

}  // namespace Corvane
