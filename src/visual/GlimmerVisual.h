#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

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
    // The gems wholly under the opaque part of an open dialog cannot be seen: their animators
    // sleep until the dialog closes or they come out from under it.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Routine BuildGemGridVisuals(std::shared_ptr<GemGridSystem> grid);
    void StopBuildUp();

    // A dialog opened or closed: which gems it hides, and whether to keep looking each frame.
    void DialogsChanged();
    // Tells each gem's animator whether the open dialogs hide it now.
    void CheckHidden();
    void ShowAll();
    // A new visual is looked at with the others at the next check.
    GemGridVisual* Adopt(GemGridVisual* visual);

    Engine::RoutineHandle buildRoutine_;
    Engine::Subscription coverSub_;
    std::vector<Engine::Rect> hiddenRects_, checkedRects_;  // screen boxes the open dialogs hide
    uint64_t checkedChanges_ = 0;  // GemGrid::changes at the last check
    bool recheck_ = false;         // a gem was gliding, or one was added, since the last check
    bool building_ = false;
};

}  // namespace Corvane
