/*
 * Clears a colour by way of its flash partner from flashGroupSO. A selected use looks up the
 * partner of the tapped colour and turns the tapped gem into it, so from there on both kinds of
 * use start from a flash gem in the cell. The routine then collects the matching cells, turns them
 * all into the flash kind, destroys them one by one, reports and completes.
 */
#include "props/GemFlashPropsAction.h"

#include <algorithm>

#include "board/BaseLevelGrid.h"
#include "content/GemSO.h"
#include "platform/core/Log.h"

namespace Corvane {

void GemFlashPropsAction::Awake() {
    BasePropsAction::Awake();
    if (!flashGroupSO) {
        Engine::Log::Error(gameObject()->name + ": GemFlashPropsAction has no flashGroupSO");
        return;
    }
    // Partners are found by equal index, so arrays of 5 and 4 entries would leave the fifth flash
    // kind without a colour.
    const size_t flashCount = flashGroupSO->flashGemSOArray.size();
    const size_t colorCount = flashGroupSO->colorGemSOArray.size();
    if (flashCount != colorCount)
        Engine::Log::Error("Flash GemSO Array count (" + std::to_string(flashCount) + ") not Same With Color GemSO Array count (" +
                           std::to_string(colorCount) + ")");
}

void GemFlashPropsAction::OnEnable() {
    visualSub_ = OnFlashStart.Subscribe([this](GemGridPosition* cell) { ShowFlashVisual(cell); });
}

void GemFlashPropsAction::OnDisable() { visualSub_.Reset(); }

void GemFlashPropsAction::ShowFlashVisual(GemGridPosition* cell) { SpawnVisual(flashVisualTemplate, cell, flashVisualAnimTime); }

bool GemFlashPropsAction::IsInteractable(BaseLevelGrid* grid, int x, int y) {
    // The base check comes first because it rules out cells off the board and empty ones before
    // the gem kind is dereferenced.
    return BasePropsAction::IsInteractable(grid, x, y) && !grid->GetGemSO(x, y)->isProps;
}

// Replaces the base preview because the tapped cell still holds a colour here, while
// GetPropsAreaGridPositionList expects a flash gem in it.
std::vector<GemGridPosition*> GemFlashPropsAction::PreviewArea(BaseLevelGrid* grid, int x, int y) {
    if (!grid || !flashGroupSO || !IsIdle() || !IsInteractable(grid, x, y)) return {};
    const GemSO* colour = grid->GetGemSO(x, y);
    // A colour the group does not pair fires nothing (looked up quietly: this runs every frame).
    const auto& colours = flashGroupSO->colorGemSOArray;
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) return {};
    const GemSO* flash = FindMatchFlashGem(colour);
    if (!flash) return {};
    return grid->FindSameGemGridPositionList({colour, flash});
}

bool GemFlashPropsAction::HasMatchGemSO(const GemSO* kind) {
    if (!flashGroupSO) return false;
    const auto& flashes = flashGroupSO->flashGemSOArray;
    return std::find(flashes.begin(), flashes.end(), kind) != flashes.end();
}

// The cell must already hold a flash kind of the group; its colour partner is looked up from it.
std::vector<GemGridPosition*> GemFlashPropsAction::GetPropsAreaGridPositionList(int x, int y) {
    const GemSO* flash = levelGrid->GetGemSO(x, y);
    const GemSO* colour = FindMatchColorGem(flash);
    return levelGrid->FindSameGemGridPositionList({colour, flash});
}

void GemFlashPropsAction::Interact(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    ActionStart(grid, std::move(onComplete), true);
    StartRoutine(DestoryMatchGemGrid(x, y, true));
}

void GemFlashPropsAction::GemInteract(BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) {
    GemActionStart(grid, std::move(onComplete));
    StartRoutine(DestoryMatchGemGrid(x, y, false));
}

Engine::Routine GemFlashPropsAction::DestoryMatchGemGrid(int x, int y, bool isSelectPropsAction) {
    GemGridPosition* match = levelGrid->GetGemGridPosition(x, y);
    // In a gem use this is already the flash kind; in a selected use it is the colour, replaced by
    // its partner below.
    const GemSO* target = levelGrid->GetGemSO(x, y);
    if (isSelectPropsAction) {
        target = FindMatchFlashGem(target);
        // A colour the group does not pair (reported above): nothing to fire.
        if (!target) {
            // Completing here still runs the callback, so the caller is not left waiting for a use
            // that does nothing.
            ActionComplete();
            co_return;
        }
        // Has to precede the area lookup, which reads the flash kind back from this cell.
        co_await ChangeGemSO(x, y, target, changeDelayTime);
    }
    std::vector<GemGridPosition*> area = GetPropsAreaGridPositionList(x, y);
    OnFlashStart.Raise(match);
    const int count = static_cast<int>(area.size());
    // Colour gems take on the flash kind before any is removed, so the whole group shows as flash
    // gems during the delay.
    for (GemGridPosition* cell : area) levelGrid->ChangeGemSO(cell->GetX(), cell->GetY(), target);
    co_await Engine::WaitForSeconds{delayTimeBeforeDestory};
    // With the default times, 12 gems take 0.2 s of delay plus 12 x 0.05 s, so 0.8 s from the
    // flash to the report.
    for (GemGridPosition* cell : area) {
        levelGrid->DestoryGemGridPosition(cell);
        co_await Engine::WaitForSeconds{destoryGemInterval};
    }
    ReportDestroy(match, count);
    ActionComplete();
}

}  // namespace Corvane
