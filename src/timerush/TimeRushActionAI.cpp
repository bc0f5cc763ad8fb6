#include "timerush/TimeRushActionAI.h"

#include "content/GemSO.h"
#include "gem/AIEventManager.h"
#include "platform/core/Log.h"
#include "props/PropsActionManager.h"
#include "timerush/GrowupAI.h"

namespace Corvane {

const char* TimeRushActionAI::StateName(State s) {
    return GemTurnCycle::StateName(static_cast<int>(s), {"ShowMission", "GamePrepare", "MoveGridRowUp"});
}

void TimeRushActionAI::Awake() {
    const std::string name = gameObject()->name + " (TimeRushActionAI): ";
    if (!levelGrid) Engine::Log::Error(name + "levelGrid is not set");
    if (!growupAI) Engine::Log::Error(name + "growupAI is not set");
    if (!userInput) Engine::Log::Error(name + "userInput is not set");
    GemActionAI::Awake();
    if (hub_) pauseSub_ = hub_->OnPauseChange.Subscribe([this](AIEventManager*, bool pause) { paused_ = pause; });
}

void TimeRushActionAI::OnEnable() {
    if (levelGrid)
        moveUpSub_ = levelGrid->OnMoveGridUpComplete.Subscribe(
            [this](const TimeRushLevelGrid::OnMoveGridUpCompleteEventArgs& e) { OnMoveGridUpComplete(e); });
}

void TimeRushActionAI::OnDisable() { moveUpSub_.Reset(); }

void TimeRushActionAI::StartGameMission(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc create) {
    // A restart may come while a routine or a prop use of the finished game is still at work.
    ReplaceBoard(width, height, std::move(create));
    overflowCountMax = height;
    overflowCount = 0;
    isBusy = false;
    paused_ = false;
    levelGrid->SetupGameStart();
    state = State::WaitingForUser;
}

void TimeRushActionAI::UpdateModeState() {
    if (state == State::MoveGridRowUp) RunOnce(&TimeRushActionAI::MoveGridRowUpRoutine);
    // A due push does not wait on the player: a use waiting for an answer is cancelled, and the
    // push follows once the cancelled use has fallen back to waiting.
    if (state == State::Busy && !paused_ && propsActionManager && levelGrid->IsGrowupGridFull())
        propsActionManager->CancelWaitingUse();
}

bool TimeRushActionAI::BeforeTap() {
    if (paused_) return true;
    if (!levelGrid->IsGrowupGridFull()) return false;
    state = State::MoveGridRowUp;
    isBusy = false;
    return true;
}

TimeRushActionAI::State TimeRushActionAI::AfterFall() {
    TryClearOverflowCount();
    return State::WaitingForUser;
}

bool TimeRushActionAI::TryGemPropsAction(int x, int y) {
    if (!levelGrid->IsValidPosition(x, y) || levelGrid->IsEmpty(x, y)) return false;
    const GemSO* kind = levelGrid->GetGemSO(x, y);
    BaseGemPropsAction* prop = nullptr;
    if (!kind->isProps || !propsActionManager || !propsActionManager->TryFindGemPropsAction(kind, prop)) return false;
    state = State::Busy;
    isBusy = true;
    prop->GemInteract(levelGrid, x, y, [this] {
        state = State::Falling;
        isBusy = false;
    });
    return true;
}

void TimeRushActionAI::OnMoveGridUpComplete(const TimeRushLevelGrid::OnMoveGridUpCompleteEventArgs& e) {
    if (e.isOverflow) {
        if (overflowCount + 1 < overflowCountMax) {
            UpdateOverflowCount(overflowCount + 1);
        } else {
            // Stops the push routine too: its completion must not restart the growth.
            StopAllRoutines();
            if (growupAI) growupAI->StopGroup();
            state = State::GameOver;
            OnLevelEnd.Raise(this, EmptyEventArgs{});
        }
    } else if (overflowCount != 0) {
        UpdateOverflowCount(0);
    }
}

void TimeRushActionAI::UpdateOverflowCount(int count) {
    overflowCount = count;
    if (count <= 0)
        levelGrid->ClearOverflow();
    else
        levelGrid->SetOverflow(count);
    if (hub_) hub_->TriggerOverFlowCountChange(count);
}

void TimeRushActionAI::TryClearOverflowCount() {
    if (overflowCount > 0 && levelGrid->IsTopRowEmpty()) UpdateOverflowCount(0);
}

Engine::Routine TimeRushActionAI::MoveGridRowUpRoutine() {
    co_await Engine::WaitForSeconds{moveGridRowUpTimeMax};
    // A push that fell due just before the pause waits for the resume: under the dialog the board
    // neither moves nor overflows.
    while (paused_) co_await Engine::NextFrame{};
    levelGrid->MoveGridUp();
    co_await Engine::WaitForSeconds{moveGridRowUpTimeMax};
    isBusy = false;
    if (growupAI) growupAI->StartGrowup();
    state = State::WaitingForUser;
}

}  // namespace Corvane
