#include "timerush/TimeRushActionAI.h"

#include "content/GemSO.h"
#include "gem/AIEventManager.h"
#include "platform/core/Log.h"
#include "platform/core/UI.h"
#include "props/PropsActionManager.h"
#include "services/UserInput.h"
#include "timerush/GrowupAI.h"

namespace Corvane {

const char* TimeRushActionAI::StateName(State s) {
    switch (s) {
        case State::Busy: return "Busy";
        case State::Falling: return "Falling";
        case State::Matching: return "Matching";
        case State::WaitingForUser: return "WaitingForUser";
        case State::Bounus: return "Bounus";
        case State::GameOver: return "GameOver";
        case State::ShowMission: return "ShowMission";
        case State::GamePrepare: return "GamePrepare";
        case State::MoveGridRowUp: return "MoveGridRowUp";
    }
    return "Busy";
}

void TimeRushActionAI::Awake() {
    const std::string name = gameObject()->name + " (TimeRushActionAI): ";
    if (!levelGrid) Engine::Log::Error(name + "levelGrid is not set");
    if (!growupAI) Engine::Log::Error(name + "growupAI is not set");
    if (!userInput) Engine::Log::Error(name + "userInput is not set");
    if (AIEventManager::Instance)
        pauseSub_ = AIEventManager::Instance->OnPauseChange.Subscribe([this](AIEventManager*, bool pause) { paused_ = pause; });
}

void TimeRushActionAI::OnEnable() {
    if (levelGrid)
        moveUpSub_ = levelGrid->OnMoveGridUpComplete.Subscribe(
            [this](const TimeRushLevelGrid::OnMoveGridUpCompleteEventArgs& e) { OnMoveGridUpComplete(e); });
}

void TimeRushActionAI::OnDisable() { moveUpSub_.Reset(); }

void TimeRushActionAI::StartGameMission(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc create) {
    // A restart may come while a routine or a prop use of the finished game is still at work.
    StopAllRoutines();
    if (propsActionManager) propsActionManager->AbortUses();
    levelGrid->CreateLevelGrid(width, height, create);
    overflowCountMax = height;
    overflowCount = 0;
    isBusy = false;
    paused_ = false;
    levelGrid->SetupGameStart();
    state = State::WaitingForUser;
}

void TimeRushActionAI::SetGemFalling() {
    state = State::Falling;
    isBusy = false;
}

void TimeRushActionAI::Update() {
    switch (state) {
        case State::Falling:
            if (!isBusy) {
                isBusy = true;
                StartRoutine(FallingRoutine());
            }
            break;
        case State::Matching:
            if (!isBusy) {
                isBusy = true;
                StartRoutine(MatchingRoutine());
            }
            break;
        case State::MoveGridRowUp:
            if (!isBusy) {
                isBusy = true;
                StartRoutine(MoveGridRowUpRoutine());
            }
            break;
        case State::WaitingForUser: HandleWaiting(); break;
        case State::Busy:
        case State::Bounus:
        case State::GameOver:
        case State::ShowMission:
        case State::GamePrepare: break;
    }
}

void TimeRushActionAI::HandleWaiting() {
    if (paused_) return;
    if (levelGrid->IsGrowupGridFull()) {
        state = State::MoveGridRowUp;
        isBusy = false;
        return;
    }
    if (!userInput) return;
    const FrameInputValue& input = userInput->FrameInput();
    if (!input.wasPressedThisFrame || Engine::EventSystem::IsPointerOverGameObject()) return;
    levelGrid->GetXY(Engine::Vector3(input.MouseWordPosition.x, input.MouseWordPosition.y, 0), touchX, touchY);
    if (TrySelectPropsAction(touchX, touchY)) return;
    if (TryGemPropsAction(touchX, touchY)) return;
    if (levelGrid->HasMatchableGems(touchX, touchY, matchLimitCount)) {
        state = State::Matching;
        isBusy = false;
    }
}

bool TimeRushActionAI::TrySelectPropsAction(int x, int y) {
    if (!propsActionManager || !propsActionManager->HasSelectAction()) return false;
    Interact(x, y);
    return true;
}

void TimeRushActionAI::Interact(int x, int y) {
    if (propsActionManager->IsInteractable(levelGrid, touchX, touchY)) {
        state = State::Busy;
        propsActionManager->Interact(levelGrid, x, y, [this] {
            propsActionManager->SetPropsAction(static_cast<BasePropsAction*>(nullptr));
            state = State::Falling;
            isBusy = false;
        });
    } else {
        propsActionManager->SetPropsAction(static_cast<BasePropsAction*>(nullptr));
    }
}

void TimeRushActionAI::SetPropsAction(BasePropsAction* action) {
    if (!propsActionManager) return;
    if (action && state != State::WaitingForUser) return;
    propsActionManager->SetPropsAction(action);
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
    if (AIEventManager::Instance) AIEventManager::Instance->TriggerOverFlowCountChange(count);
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

Engine::Routine TimeRushActionAI::MatchingRoutine() {
    GemGridPosition* cell = levelGrid->GetGemGridPosition(touchX, touchY);
    std::vector<GemGridPosition*> group = levelGrid->GetAllMatchGemGridPositions(touchX, touchY);
    const int count = static_cast<int>(group.size());
    if (AIEventManager::Instance) AIEventManager::Instance->TriggerMatchingStart(cell, count, 0);
    levelGrid->DestoryGemGridPosition(group);
    co_await Engine::WaitForSeconds{matchingTimeMax};
    if (AIEventManager::Instance) AIEventManager::Instance->TriggerMatchingComplete(cell, count);
    state = State::Falling;
    isBusy = false;
}

Engine::Routine TimeRushActionAI::FallingRoutine() {
    if (levelGrid->FallGemsDownToEmptyPositions()) co_await Engine::WaitForSeconds{fallingTimerMax};
    if (levelGrid->FallGemMergeToMiddlePosition()) co_await Engine::WaitForSeconds{fallingTimerMax};
    isBusy = false;
    TryClearOverflowCount();
    state = State::WaitingForUser;
}

}  // namespace Corvane
