#pragma once
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "timerush/TimeRushLevelGrid.h"

namespace Corvane {

class BasePropsAction;
class GrowupAI;
class PropsActionManager;
class UserInput;

// Drives the time-rush board. While waiting it pushes the board up when the growth row is full
// (a push always goes before a tap) and otherwise hands a tap to the selected prop, a prop gem
// or the group rule. It counts consecutive overflowing pushes and ends the game at the limit.
class TimeRushActionAI : public Engine::Component {
public:
    enum class State {
        Busy = 0,
        Falling = 1,
        Matching = 2,
        WaitingForUser = 3,
        Bounus = 4,
        GameOver = 5,
        ShowMission = 6,
        GamePrepare = 7,
        MoveGridRowUp = 8
    };
    struct EmptyEventArgs {};

    Engine::Event<TimeRushActionAI*, const EmptyEventArgs&> OnLevelEnd;

    TimeRushLevelGrid* levelGrid = nullptr;            // scene data
    GrowupAI* growupAI = nullptr;                      // scene data
    PropsActionManager* propsActionManager = nullptr;  // scene data; may be absent: no prop is then selected
    UserInput* userInput = nullptr;                    // scene data

    static constexpr float moveGridRowUpTimeMax = 0.1f;
    static constexpr float matchingTimeMax = 0.1f;
    static constexpr float fallingTimerMax = 0.1f;
    static constexpr int matchLimitCount = 2;

    int touchX = 0;
    int touchY = 0;
    bool isBusy = false;
    State state = State::Busy;
    int overflowCountMax = 0;
    int overflowCount = 0;

    // A new game on a new board; abandons whatever the last game was doing.
    void StartGameMission(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc CreateGemGridPosition);
    void SetState(State value) { state = value; }
    void SetGemFalling();
    bool TrySelectPropsAction(int x, int y);
    void Interact(int x, int y);
    // A selection is accepted only while waiting for the player; a deselection always.
    void SetPropsAction(BasePropsAction* action);
    // A tapped prop gem fires its prop, whatever the size of its group.
    bool TryGemPropsAction(int x, int y);
    void TryClearOverflowCount();
    void UpdateOverflowCount(int count);
    TimeRushLevelGrid* GetLevelGrid() const { return levelGrid; }
    // The pause dialog is open: no push starts or lands until it closes.
    bool IsPaused() const { return paused_; }

    static const char* StateName(State state);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HandleWaiting();
    void OnMoveGridUpComplete(const TimeRushLevelGrid::OnMoveGridUpCompleteEventArgs& e);
    Engine::Routine MoveGridRowUpRoutine();
    Engine::Routine MatchingRoutine();
    Engine::Routine FallingRoutine();
    Engine::Subscription moveUpSub_, pauseSub_;
    bool paused_ = false;
};

}  // namespace Corvane
