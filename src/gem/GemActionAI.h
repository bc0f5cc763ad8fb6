#pragma once
// The turn cycle both gem modes share: the frame's state machine, the tap intake, the hand-off to
// a selected prop, and the matching and falling routines. A mode derives from GemActionAI with its
// own states and board and fills in the hooks where its rules differ:
//   class MyActionAI : public GemActionAI<MyState, MyLevelGrid> { ... };
#include <functional>
#include <initializer_list>
#include <vector>

#include "board/BaseLevelGrid.h"
#include "gem/AIEventManager.h"
#include "gem/PropsHandOff.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

class UserInput;

// The parts of the cycle that need no state type.
class GemTurnCycle {
public:
    // A tap on a gem without a group to pop (the gem wobbles; the audio plays a soft refusal).
    static Engine::Event<> OnTapRefused;
    // A tap reached the waiting cycle at cell (x, y): what a replay records and feeds back in.
    static Engine::Event<int, int> OnTapTaken;
    // A press on the board (not on a button or dialog) in this frame, taken or not: presentation
    // that only makes the player wait (a score count-up, a timed banner) finishes at once.
    static Engine::Event<> OnAnyTap;
    // A press on the board the cycle could not take (it was busy): where it was, in world units,
    // so the tap is answered with a ripple.
    static Engine::Event<Engine::Vector2> OnTapDropped;

    // This frame's tap as a cell of `grid`: false when nothing was pressed, or when a pointer press
    // landed on an interface element. A press from the keyboard cursor acts wherever the pointer rests.
    static bool TakeTap(UserInput* userInput, const BaseLevelGrid& grid, int& x, int& y);
    // Wobbles the gem at (x, y), if there is one, and raises OnTapRefused.
    static void RefuseTap(const BaseLevelGrid& grid, int x, int y);
    // This frame's board press, if any: raises OnAnyTap and gives its world point.
    static bool NoteTap(UserInput* userInput, Engine::Vector2& world);

protected:
    // The states 0 to 5 (Busy to GameOver) mean the same in both modes; a mode names those after them.
    static const char* StateName(int value, std::initializer_list<const char*> modeStates);
};

template <class StateType, class LevelGrid>
class GemActionAI : public Engine::Component, public GemTurnCycle {
public:
    using State = StateType;

    // Takes the scene's hub once; a mode that wires more calls this from its own Awake.
    void Awake() override { hub_ = AIEventManager::Wire(*this, typeName_); }

    LevelGrid* levelGrid = nullptr;                // scene data
    PropsHandOff* propsActionManager = nullptr;    // scene data; may be absent: then no prop is ever selected
    UserInput* userInput = nullptr;                // scene data

    float matchingTimeMax;    // seconds after a group removal (after each gem, when they go one by one)
    float fallingTimerMax;    // seconds after a gravity pass and after a column merge that moved something
    int matchLimitCount = 2;  // the smallest group a tap can pop
    int touchX = 0;
    int touchY = 0;
    bool isBusy = false;
    State state = State::Busy;

    void SetState(State value) { state = value; }
    void SetGemFalling() {
        state = State::Falling;
        isBusy = false;
    }
    // A selection is accepted only while waiting for the player; a deselection always.
    void SetPropsAction(BasePropsAction* action) {
        if (!propsActionManager) return;
        if (action && state != State::WaitingForUser) return;
        propsActionManager->SetPropsAction(action);
    }
    // With a prop selected, hands it the tap and returns true.
    bool TrySelectPropsAction(int x, int y) {
        if (!propsActionManager || !propsActionManager->HasSelectAction()) return false;
        Interact(x, y);
        return true;
    }
    // Hands the tapped cell to the selected prop; a cell it cannot act on deselects it.
    void Interact(int x, int y) {
        if (propsActionManager->IsInteractable(levelGrid, touchX, touchY)) {
            state = State::Busy;
            propsActionManager->Interact(levelGrid, x, y, [this] {
                propsActionManager->SetPropsAction(nullptr);
                state = State::Falling;
                isBusy = false;
            });
        } else {
            propsActionManager->SetPropsAction(nullptr);
        }
    }

    void Update() override {
        Engine::Vector2 pressedAt;
        const bool pressed = NoteTap(userInput, pressedAt);
        tapTaken_ = false;
        switch (state) {
            case State::Falling: RunOnce(&GemActionAI::FallingRoutine); break;
            case State::Matching: RunOnce(&GemActionAI::MatchingRoutine); break;
            case State::WaitingForUser: HandleWaiting(); break;
            default: UpdateModeState(); break;
        }
        // The rules keep their time; the player still sees the tap was felt.
        if (pressed && !tapTaken_ && OnTapDropped.HasSubscribers()) OnTapDropped.Raise(pressedAt);
    }

protected:
    GemActionAI(const char* typeName, float matchingTime, float fallingTime, bool removesGroupAtOnce)
        : matchingTimeMax(matchingTime),
          fallingTimerMax(fallingTime),
          removesGroupAtOnce_(removesGroupAtOnce),
          typeName_(typeName) {}

    AIEventManager* hub_ = nullptr;  // taken in Awake; nullptr when the scene has none

    // Hooks. Before a tap is read: true when the mode did something else with this frame.
    virtual bool BeforeTap() { return false; }
    // A tap no prop took and that is not on a group: true when the mode acted on it.
    virtual bool TryModeTap(int /*x*/, int /*y*/) { return false; }
    // Closes the empty columns after the gravity pass; true when a column moved.
    virtual bool CloseEmptyColumns() = 0;
    // After the fall: the state the cycle goes on in.
    virtual State AfterFall() = 0;
    // The frame update of the states only the mode has.
    virtual void UpdateModeState() {}

    // Starts `routine` unless the current state's routine already runs.
    template <class Self>
    void RunOnce(Engine::Routine (Self::*routine)()) {
        if (isBusy) return;
        isBusy = true;
        StartRoutine((static_cast<Self*>(this)->*routine)());
    }

    // Drops the last board's routines and prop uses, then builds the new board.
    void ReplaceBoard(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc create) {
        StopAllRoutines();
        // A prop still at work would go on with cells of the board about to be replaced.
        if (propsActionManager) propsActionManager->AbortUses();
        levelGrid->CreateLevelGrid(width, height, std::move(create));
    }

private:
    void HandleWaiting() {
        if (BeforeTap()) return;
        if (!TakeTap(userInput, *levelGrid, touchX, touchY)) return;
        tapTaken_ = true;
        if (TrySelectPropsAction(touchX, touchY)) return;
        if (TryModeTap(touchX, touchY)) return;
        if (levelGrid->HasMatchableGems(touchX, touchY, matchLimitCount)) {
            state = State::Matching;
            isBusy = false;
        } else {
            RefuseTap(*levelGrid, touchX, touchY);
        }
    }

    Engine::Routine MatchingRoutine() {
        GemGridPosition* cell = levelGrid->GetGemGridPosition(touchX, touchY);
        std::vector<GemGridPosition*> group = levelGrid->GetAllMatchGemGridPositions(touchX, touchY);
        const int count = static_cast<int>(group.size());
        // The interval tells the praise how far apart the removals come; at once, there is none.
        if (hub_) hub_->TriggerMatchingStart(cell, count, removesGroupAtOnce_ ? 0 : matchingTimeMax);
        if (removesGroupAtOnce_) {
            levelGrid->DestoryGemGridPosition(group);
            co_await Engine::WaitForSeconds{matchingTimeMax};
        } else {
            // The wait follows every removal, the last one included.
            for (GemGridPosition* each : group) {
                levelGrid->DestoryGemGridPosition(each);
                co_await Engine::WaitForSeconds{matchingTimeMax};
            }
        }
        if (hub_) hub_->TriggerMatchingComplete(cell, count);
        state = State::Falling;
        isBusy = false;
    }

    Engine::Routine FallingRoutine() {
        if (levelGrid->FallGemsDownToEmptyPositions()) co_await Engine::WaitForSeconds{fallingTimerMax};
        if (CloseEmptyColumns()) co_await Engine::WaitForSeconds{fallingTimerMax};
        isBusy = false;
        state = AfterFall();
    }

    bool removesGroupAtOnce_;
    bool tapTaken_ = false;  // this frame's press reached the waiting cycle
    const char* typeName_;
};

}  // namespace Corvane
