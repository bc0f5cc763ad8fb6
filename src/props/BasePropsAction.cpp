/*
 * Holds the life cycle that a prop's use goes through. A start method stores the board and the
 * completion callback, the derived prop does its work on the stored board, and ActionComplete
 * clears both and runs the callback. Those two members are the busy state that IsIdle reads, so a
 * use that never reaches ActionComplete or AbortUse leaves the prop busy.
 */
#include "props/BasePropsAction.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/BaseLevelGrid.h"
#include "gem/AIEventManager.h"

namespace Corvane {

Engine::Event<BasePropsAction*> BasePropsAction::OnPropsConsumed;

std::vector<GemGridPosition*> BasePropsAction::PreviewArea(BaseLevelGrid* grid, int x, int y) {
    if (!grid || !IsIdle() || !IsInteractable(grid, x, y)) return {};
    // The area is read from the board of a running use: lend it the board for the question.
    levelGrid = grid;
    std::vector<GemGridPosition*> area = GetPropsAreaGridPositionList(x, y);
    // Taken back before returning, because a board left here would make IsIdle false and every
    // later preview empty.
    levelGrid = nullptr;
    GemGridPosition* tapped = grid->GetGemGridPosition(x, y);
    // Some areas leave the tapped cell out, as the reorder prop's does, so it is added unless
    // already listed.
    if (std::find(area.begin(), area.end(), tapped) == area.end()) area.push_back(tapped);
    return area;
}

bool BasePropsAction::IsInteractable(BaseLevelGrid* grid, int x, int y) {
    return grid->IsValidPosition(x, y) && !grid->IsEmpty(x, y);
}

// Subscribers of OnPropsConsumed already see a busy prop, since board and callback are stored
// before the event.
void BasePropsAction::ActionStart(BaseLevelGrid* grid, std::function<void()> onComplete, bool consumedProps) {
    levelGrid = grid;
    action = std::move(onComplete);
    if (AIEventManager::OnUIAction.HasSubscribers()) AIEventManager::OnUIAction.Raise();
    if (consumedProps) OnPropsConsumed.Raise(this);
}

void BasePropsAction::GemActionStart(BaseLevelGrid* grid, std::function<void()> onComplete) {
    levelGrid = grid;
    action = std::move(onComplete);
    if (AIEventManager::OnUIAction.HasSubscribers()) AIEventManager::OnUIAction.Raise();
}

void BasePropsAction::ActionComplete() {
    // Cleared before the call: the callback may already hand the prop its next use.
    auto done = std::move(action);
    action = nullptr;
    levelGrid = nullptr;
    if (done) done();
}

void BasePropsAction::AbortUse() {
    if (IsIdle()) return;
    // Routines stop before the board is cleared; one that resumed afterwards would use a null
    // levelGrid.
    StopAllRoutines();
    action = nullptr;
    levelGrid = nullptr;
}

void BasePropsAction::Awake() { hub_ = AIEventManager::Wire(*this, "BasePropsAction"); }

void BasePropsAction::ReportDestroy(GemGridPosition* cell, int count) {
    if (hub_) hub_->TriggerPropsDestoryComplete(cell, count);
}

Engine::GameObject* BasePropsAction::SpawnVisual(const Engine::Prefab& visualTemplate, GemGridPosition* cell, float lifetime) {
    Engine::GameObject* visual = visualTemplate.Instantiate();
    if (!visual) return nullptr;
    const Engine::Vector3 at = cell->GetWorldPosition();
    visual->transform.SetPosition({at.x, at.y, visual->transform.position().z});
    Engine::Destroy(visual, lifetime);
    return visual;
}

void BasePropsAction::ThrowNotImplemented(const char* what) const {
    throw std::logic_error(std::string(what) + " is not implemented: this prop has no gem form");
}

bool BaseGemPropsAction::HasMatchGemSO(const GemSO* kind) { return kind == gemSO; }

// Needs a running use, as it works on levelGrid.
Engine::Routine BaseGemPropsAction::ChangeGemSO(int x, int y, const GemSO* kind, float delayTime) {
    levelGrid->ChangeGemSO(x, y, kind);
    co_await Engine::WaitForSeconds{delayTime};
}

}  // namespace Corvane
