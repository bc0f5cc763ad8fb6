#pragma once
#include <vector>

#include "board/GlimmerLevelGrid.h"
#include "gem/GemActionAI.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

enum class GlimmerActionAIState { Busy = 0, Falling = 1, Matching = 2, WaitingForUser = 3, Bounus = 4, GameOver = 5, Interact = 6 };

// Drives a classic level on the shared turn cycle: the gems of a group go one by one, the columns
// close toward the left, and three routines of its own carry out the stage info, the board fly-in
// and the end-of-level bonus. Taps are ignored while a routine runs.
class GlimmerActionAI : public GemActionAI<GlimmerActionAIState, GlimmerLevelGrid> {
public:
    GlimmerActionAI() : GemActionAI("GlimmerActionAI", 0.1f, 0.2f, false) {}

    struct OnBounusEventArgs {
        // Cells still holding gems at the end, column by column from the left, bottom to top;
        // the bonus routine removes entries from this very list while it runs.
        std::vector<GemGridPosition*>* bounusGemGridList = nullptr;
        int bounusCount = 0;
        float bounusInterval = 0;
    };
    struct EmptyEventArgs {};

    static Engine::Event<> OnShowStageInfoStart;
    static Engine::Event<> OnShowStageInfoEnd;
    static Engine::Event<const OnBounusEventArgs&> OnBounusComplete;
    Engine::Event<GlimmerActionAI*, const OnBounusEventArgs&> OnBounusStart;
    Engine::Event<GlimmerActionAI*, const EmptyEventArgs&> OnLevelEnd;

    float showGamewMissionTime = 2;
    float gamePrepareTime = 1;
    float bounusDelayTime = 1;
    float bounusSingleTime = 0.1f;
    float bounusEndTime = 1;
    int bounusCountMax = 5;

    // Starts a level: abandons any running routine and prop use, builds the board, shows the stage info.
    void StartGameMission(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc createGemGridPosition);
    void SetLevelUp(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc createGemGridPosition);
    bool IsGameOver() const { return state == State::GameOver; }
    GlimmerLevelGrid* GetGlimmerLevelGrid() const { return levelGrid; }

    static const char* StateName(State state);

protected:
    bool CloseEmptyColumns() override { return levelGrid->FallGemsMergeToEmptyPositions(); }
    State AfterFall() override;
    void UpdateModeState() override;

private:
    Engine::Routine ShowStageInfoRoutine();
    Engine::Routine PrepareBoardRoutine();
    Engine::Routine BonusRoutine();
};

}  // namespace Corvane
