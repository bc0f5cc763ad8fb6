#include "classic/GlimmerActionAI.h"

#include <algorithm>

#include "gem/AIEventManager.h"
#include "props/PropsActionManager.h"
#include "visual/GlimmerVisual.h"

namespace Corvane {

Engine::Event<> GlimmerActionAI::OnShowStageInfoStart;
Engine::Event<> GlimmerActionAI::OnShowStageInfoEnd;
Engine::Event<const GlimmerActionAI::OnBounusEventArgs&> GlimmerActionAI::OnBounusComplete;
Engine::Event<> GlimmerActionAI::OnTapRefused;

const char* GlimmerActionAI::StateName(State s) {
    switch (s) {
        case State::Busy: return "Busy";
        case State::Falling: return "Falling";
        case State::Matching: return "Matching";
        case State::WaitingForUser: return "WaitingForUser";
        case State::Bounus: return "Bounus";
        case State::GameOver: return "GameOver";
        case State::Interact: return "Interact";
    }
    return "Busy";
}

void GlimmerActionAI::StartGameMission(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc create) {
    StopAllRoutines();
    // A prop still at work would go on with cells of the board about to be replaced.
    if (propsActionManager) propsActionManager->AbortUses();
    levelGrid->CreateLevelGrid(width, height, std::move(create));
    // The board left behind (a new game, a retry) goes at once rather than fade under the banner.
    if (levelGrid->glimmerVisual) levelGrid->glimmerVisual->Clear();
    state = State::Busy;
    isBusy = true;
    StartRoutine(ShowStageInfoRoutine());
}

void GlimmerActionAI::SetLevelUp(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc create) {
    StartGameMission(width, height, std::move(create));
}

void GlimmerActionAI::SetPropsAction(BasePropsAction* action) {
    if (!propsActionManager) return;
    if (action && state != State::WaitingForUser) return;
    propsActionManager->SetPropsAction(action);
}

void GlimmerActionAI::SetGemFalling() {
    state = State::Falling;
    isBusy = false;
}

bool GlimmerActionAI::HasSelectedProp() const { return propsActionManager && propsActionManager->HasSelectAction(); }

void GlimmerActionAI::Update() {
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
        case State::WaitingForUser: HandleTap(); break;
        case State::Bounus:
            if (!isBusy) {
                isBusy = true;
                StartRoutine(BounusRoutine());
            }
            break;
        case State::Busy:
        case State::GameOver:
        case State::Interact: break;
    }
}

void GlimmerActionAI::Interact(int x, int y) {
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

Engine::Routine GlimmerActionAI::ShowStageInfoRoutine() {
    OnShowStageInfoStart.Raise();
    co_await Engine::WaitForSeconds{showGamewMissionTime};
    OnShowStageInfoEnd.Raise();
    co_await PrepareBoardRoutine();
    isBusy = false;
}

Engine::Routine GlimmerActionAI::PrepareBoardRoutine() {
    levelGrid->CreateGemGridVisualAsync();
    co_await Engine::WaitForSeconds{gamePrepareTime};
    state = State::WaitingForUser;
    isBusy = false;
}

Engine::Routine GlimmerActionAI::MatchingRoutine() {
    GemGridPosition* cell = levelGrid->GetGemGridPosition(touchX, touchY);
    std::vector<GemGridPosition*> group = levelGrid->GetAllMatchGemGridPositions(touchX, touchY);
    int count = static_cast<int>(group.size());
    AIEventManager::Instance->TriggerMatchingStart(cell, count, matchingTimeMax);
    for (GemGridPosition* each : group) {
        levelGrid->DestoryGemGridPosition(each);
        co_await Engine::WaitForSeconds{matchingTimeMax};
    }
    AIEventManager::Instance->TriggerMatchingComplete(cell, count);
    state = State::Falling;
    isBusy = false;
}

Engine::Routine GlimmerActionAI::FallingRoutine() {
    if (levelGrid->FallGemsDownToEmptyPositions()) co_await Engine::WaitForSeconds{fallingTimerMax};
    if (levelGrid->FallGemsMergeToEmptyPositions()) co_await Engine::WaitForSeconds{fallingTimerMax};
    state = levelGrid->IsOutOfMatch(matchLimitCount) ? State::Bounus : State::WaitingForUser;
    isBusy = false;
}

Engine::Routine GlimmerActionAI::BounusRoutine() {
    std::vector<GemGridPosition*> list = levelGrid->GetNonEmptyGemGridPositionList();
    int count = static_cast<int>(list.size());
    if (count > 0) co_await Engine::WaitForSeconds{bounusDelayTime};
    OnBounusStart.Raise(this, OnBounusEventArgs{&list, count, bounusSingleTime});
    for (int i = std::min(count - 1, bounusCountMax); i >= 0; --i) {
        GemGridPosition* cell = list[static_cast<size_t>(i)];
        list.erase(list.begin() + i);
        levelGrid->DestoryGemGridPosition(cell);
        co_await Engine::WaitForSeconds{bounusSingleTime};
    }
    levelGrid->DestoryGemGridPosition(list);
    OnBounusComplete.Raise(OnBounusEventArgs{nullptr, count, 0});
    co_await Engine::WaitForSeconds{bounusEndTime};
    state = State::GameOver;
    OnLevelEnd.Raise(this, EmptyEventArgs{});
    // The level-end handler may already have started the next level: keep its busy flag then.
    if (state == State::GameOver) isBusy = false;
}

}  // namespace Corvane
