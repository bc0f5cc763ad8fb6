/*
 * Runs the classic mode's cycle around the shared turn logic. A new board shows its stage info,
 * flies in and then waits for the player. When a fall leaves no group to tap, the bonus clears the
 * remaining gems and the level ends, which may start the next one from inside the event.
 */
#include "classic/GlimmerActionAI.h"

#include <algorithm>

#include "gem/AIEventManager.h"
#include "visual/GlimmerVisual.h"

namespace Corvane {

Engine::Event<> GlimmerActionAI::OnShowStageInfoStart;
Engine::Event<> GlimmerActionAI::OnShowStageInfoEnd;
Engine::Event<const GlimmerActionAI::OnBounusEventArgs&> GlimmerActionAI::OnBounusComplete;

const char* GlimmerActionAI::StateName(State s) {
    return GemTurnCycle::StateName(static_cast<int>(s), {"Interact"});
}

void GlimmerActionAI::StartGameMission(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc create) {
    ReplaceBoard(width, height, std::move(create));
    // The board left behind (a new game, a retry) goes at once rather than fade under the banner.
    if (levelGrid->glimmerVisual) levelGrid->glimmerVisual->Clear();
    state = State::Busy;
    isBusy = true;
    StartRoutine(ShowStageInfoRoutine());
}

void GlimmerActionAI::SetLevelUp(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc create) {
    StartGameMission(width, height, std::move(create));
}

// The limit is the smallest group that keeps the game going: with a limit of 2, a single pair
// anywhere still returns the turn to the player.
GlimmerActionAI::State GlimmerActionAI::AfterFall() {
    return levelGrid->IsOutOfMatch(matchLimitCount) ? State::Bounus : State::WaitingForUser;
}

void GlimmerActionAI::UpdateModeState() {
    if (state == State::Bounus) RunOnce(&GlimmerActionAI::BonusRoutine);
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
    // Input opens after this fixed time, not on a signal from the visual layer, so the time has to
    // cover the fly-in.
    co_await Engine::WaitForSeconds{gamePrepareTime};
    state = State::WaitingForUser;
    isBusy = false;
}

Engine::Routine GlimmerActionAI::BonusRoutine() {
    std::vector<GemGridPosition*> list = levelGrid->GetNonEmptyGemGridPositionList();
    int count = static_cast<int>(list.size());
    if (count > 0) co_await Engine::WaitForSeconds{bounusDelayTime};
    // Handlers receive a pointer to this routine's own list, which shrinks during the loop, so
    // they must not keep it.
    OnBounusStart.Raise(this, OnBounusEventArgs{&list, count, bounusSingleTime});
    // Counts down so that each erase leaves the lower indices valid. With 20 gems and a maximum of
    // 9, cells 9 to 0 go singly and the other ten in one call below; an empty board skips the
    // loop.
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
