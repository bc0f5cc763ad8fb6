/*
 * Runs a countdown and, when it passes zero, has the board grow one gem picked by the current
 * mission. Game start and level-up both go through StartStage, which takes the interval from the
 * mission and reloads the countdown. Pause, game over and a full row stop it, while a freeze is
 * kept as a separate hold that a reload has to respect.
 */
#include "timerush/GrowupAI.h"

#include <algorithm>

#include "gem/AIEventManager.h"
#include "gem/BaseGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "timerush/TimeRushLevelGrid.h"
#include "timerush/TimeRushMission.h"

namespace Corvane {

void GrowupAI::Awake() {
    if (!levelGrid) Engine::Log::Error(gameObject()->name + " (GrowupAI): levelGrid is not set");
    AIEventManager* hub = AIEventManager::Wire(*this, "GrowupAI");
    if (!hub) return;
    gameStartSub_ = hub->OnGameStart.Subscribe(
        [this](AIEventManager*, const AIEventManager::OnGameStartEventArgs& e) { StartStage(e.mission, true); });
    // Resuming goes on from where the countdown stood: reloading it would let a player who pauses
    // often enough stop the growth for good.
    pauseSub_ = hub->OnPauseChange.Subscribe([this](AIEventManager*, bool pause) {
        // A repeated value is dropped, or a second resume event would set isActive again after a
        // full row had stopped the growth.
        if (pause == paused_) return;
        paused_ = pause;
        isActive = !pause;
    });
    frozenSub_ = hub->OnFrozenStart.Subscribe([this](AIEventManager*, float frozenTime) {
        addGemGridTimer = frozenTime;
        frozenHold_ = frozenTime;
    });
}

void GrowupAI::OnEnable() {
    levelUpSub_ = AIEventManager::OnLevelUp.Subscribe([this](const AIEventManager::OnLevelUpEventArgs& e) { StartStage(e.mission, false); });
    gameOverSub_ = BaseGameManager::OnGameOver.Subscribe([this](const BaseGameManager::OnGameOverEventArgs&) {
        isActive = false;
        isGameOver = true;
        frozenHold_ = 0;
    });
}

void GrowupAI::OnDisable() {
    levelUpSub_.Reset();
    gameOverSub_.Reset();
}

void GrowupAI::OnDestroy() {
    gameStartSub_.Reset();
    pauseSub_.Reset();
    frozenSub_.Reset();
}

void GrowupAI::StartStage(BaseMission* mission, bool newGame) {
    isGameOver = false;
    // A new game starts unpaused and unfrozen; a stage advance keeps both.
    if (newGame) {
        paused_ = false;
        frozenHold_ = 0;
    }
    if (auto* stage = dynamic_cast<TimeRushMission*>(mission)) {
        timeRushMission = stage;
        addGemGridTimeMax = stage->GetGrowupTimeMax();
    }
    StartGrowup();
}

void GrowupAI::StartGrowup() {
    isActive = !paused_;
    // With an interval of 0.5 and 3 s of hold left the countdown starts at 3, so a reload can't
    // cut the freeze short.
    addGemGridTimer = std::max(GetAdjustMaxTime(), frozenHold_);
}

void GrowupAI::Update() {
    if (paused_ || isGameOver) return;
    // Runs down even while isActive is false, so a reload after a full row sees only what is left
    // of the freeze.
    if (frozenHold_ > 0) frozenHold_ = std::max(0.f, frozenHold_ - Engine::Time::deltaTime);
    if (isActive) HandleGrowup();
}

void GrowupAI::HandleGrowup() {
    addGemGridTimer -= Engine::Time::deltaTime;
    if (addGemGridTimer >= 0) return;
    // The reload drops the time past zero, so a long frame does not lead to several gems in a row.
    addGemGridTimer = GetAdjustMaxTime();
    levelGrid->GrowupGemGrid(timeRushMission->GetRandomGemSO());
    if (levelGrid->IsGrowupGridFull()) isActive = false;
}

}  // namespace Corvane
