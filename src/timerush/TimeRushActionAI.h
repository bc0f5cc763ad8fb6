#pragma once
#include "gem/GemActionAI.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "timerush/TimeRushLevelGrid.h"

namespace Corvane {

class GrowupAI;

enum class TimeRushActionAIState {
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

// Drives the time-rush board on the shared turn cycle. While waiting it pushes the board up when
// the growth row is full (a push always goes before a tap); a tapped prop gem fires its prop; a
// group goes at once and the columns close toward the middle. It counts consecutive overflowing
// pushes and ends the game at the limit.
class TimeRushActionAI : public GemActionAI<TimeRushActionAIState, TimeRushLevelGrid> {
public:
    TimeRushActionAI() : GemActionAI("TimeRushActionAI", 0.1f, 0.1f, true) {}
    struct EmptyEventArgs {};

    Engine::Event<TimeRushActionAI*, const EmptyEventArgs&> OnLevelEnd;

    GrowupAI* growupAI = nullptr;  // scene data

    static constexpr float moveGridRowUpTimeMax = 0.1f;

    int overflowCountMax = 0;
    int overflowCount = 0;

    // A new game on a new board; abandons whatever the last game was doing.
    void StartGameMission(int width, int height, BaseLevelGrid::CreateGemGridPositionFunc CreateGemGridPosition);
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

protected:
    bool BeforeTap() override;
    bool TryModeTap(int x, int y) override { return TryGemPropsAction(x, y); }
    bool CloseEmptyColumns() override { return levelGrid->FallGemMergeToMiddlePosition(); }
    State AfterFall() override;
    void UpdateModeState() override;

private:
    void OnMoveGridUpComplete(const TimeRushLevelGrid::OnMoveGridUpCompleteEventArgs& e);
    Engine::Routine MoveGridRowUpRoutine();
    Engine::Subscription moveUpSub_, pauseSub_;
    bool paused_ = false;
};

}  // namespace Corvane
