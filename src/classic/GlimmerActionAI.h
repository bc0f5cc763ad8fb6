#pragma once
#include <vector>

#include "board/GlimmerLevelGrid.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

class PropsActionManager;
class BasePropsAction;
class UserInput;

// Drives a classic level: a small state machine in the frame update reads the tap, and five
// timed routines carry out the slow steps (stage info, board fly-in, group removal, falling,
// end-of-level bonus). Taps are ignored while a routine runs.
class GlimmerActionAI : public Engine::Component {
public:
    enum class State { Busy = 0, Falling = 1, Matching = 2, WaitingForUser = 3, Bounus = 4, GameOver = 5, Interact = 6 };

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
    // A tap on a gem without a group to pop (the gem wobbles; the audio plays a soft refusal).
    static Engine::Event<> OnTapRefused;
    Engine::Event<GlimmerActionAI*, const OnBounusEventArgs&> OnBounusStart;
    Engine::Event<GlimmerActionAI*, const EmptyEventArgs&> OnLevelEnd;

    GlimmerLevelGrid* levelGrid = nullptr;
    PropsActionManager* propsActionManager = nullptr;  // may be absent: then no prop is ever selected
    UserInput* userInput = nullptr;

    float showGamewMissionTime = 2;
    float gamePrepareTime = 1;
    float matchingTimeMax = 0.1f;
    float fallingTimerMax = 0.2f;
    float bounusDelayTime = 1;
    float bounusSingleTime = 0.1f;
    float bounusEndTime = 1;
    int bounusCountMax = 5;
    int matchLimitCount = 2;

    bool isBusy = false;
    int touchX = 0;
    int touchY = 0;
    State state = State::Busy;

    // Starts a level: abandons any running routine and prop use, builds the board, shows the stage info.
    void StartGameMission(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc createGemGridPosition);
    void SetLevelUp(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc createGemGridPosition);
    // A selection is accepted only while waiting for the player; a deselection always.
    void SetPropsAction(BasePropsAction* action);
    bool IsGameOver() const { return state == State::GameOver; }
    GlimmerLevelGrid* GetGlimmerLevelGrid() const { return levelGrid; }
    void SetState(State newState) { state = newState; }
    void SetGemFalling();
    // Hands the tapped cell to the selected prop.
    void Interact(int x, int y);

    static const char* StateName(State state);

    void Update() override;

private:
    Engine::Routine ShowStageInfoRoutine();
    Engine::Routine PrepareBoardRoutine();
    Engine::Routine MatchingRoutine();
    Engine::Routine FallingRoutine();
    Engine::Routine BounusRoutine();
    bool HasSelectedProp() const;
    void HandleTap();
};

}  // namespace Corvane
