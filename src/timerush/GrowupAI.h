#pragma once
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

class TimeRushLevelGrid;
class TimeRushMission;

// The growth timer: while running it puts one gem into the board's growth row per interval and
// stops itself when the row is full. Game over stops it; a pause holds the countdown where it
// stands, and a frozen time holds growth for its whole length whatever reloads the countdown.
class GrowupAI : public Engine::Component {
public:
    TimeRushLevelGrid* levelGrid = nullptr;  // scene data
    float addGemGridTimeMax = 0.5f;          // replaced by the stage's interval at every start and advance
    float adjustTimer = 0;
    bool isActive = false;
    float addGemGridTimer = 0;
    bool isGameOver = false;
    TimeRushMission* timeRushMission = nullptr;

    // Reloads the countdown; while a frozen hold lasts, not before the hold ends.
    void StartGrowup();
    void StopGroup() { isActive = false; }
    float GetAdjustMaxTime() const { return addGemGridTimeMax + adjustTimer; }
    void Frozen(float frozenTime) { adjustTimer = frozenTime; }
    // One frame of the countdown; at most one gem grows per frame.
    void HandleGrowup();
    bool IsPaused() const { return paused_; }
    // Seconds of the frozen hold still to run (0 when none).
    float FrozenHoldLeft() const { return frozenHold_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void StartStage(class BaseMission* mission, bool newGame);
    bool paused_ = false;
    float frozenHold_ = 0;
    Engine::Subscription gameStartSub_, pauseSub_, frozenSub_, levelUpSub_, gameOverSub_;
};

}  // namespace Corvane
