#include "timerush/GrowupAI.h"

#include "gem/AIEventManager.h"
#include "gem/BaseGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "timerush/TimeRushLevelGrid.h"
#include "timerush/TimeRushMission.h"

namespace Corvane {

void GrowupAI::Awake() {
    if (!levelGrid) Engine::Log::Error(gameObject()->name + " (GrowupAI): levelGrid is not set");
    AIEventManager* hub = AIEventManager::Instance;
    if (!hub) {
        Engine::Log::Error(gameObject()->name + " (GrowupAI): no AIEventManager in the scene");
        return;
    }
    gameStartSub_ = hub->OnGameStart.Subscribe(
        [this](AIEventManager*, const AIEventManager::OnGameStartEventArgs& e) { StartStage(e.mission); });
    pauseSub_ = hub->OnPauseChange.Subscribe([this](AIEventManager*, bool pause) {
        if (pause) {
            isActive = false;
        } else {
            addGemGridTimer = GetAdjustMaxTime();
            isActive = true;
        }
    });
    frozenSub_ = hub->OnFrozenStart.Subscribe([this](AIEventManager*, float frozenTime) { addGemGridTimer = frozenTime; });
}

void GrowupAI::OnEnable() {
    levelUpSub_ = AIEventManager::OnLevelUp.Subscribe([this](const AIEventManager::OnLevelUpEventArgs& e) { StartStage(e.mission); });
    gameOverSub_ = BaseGameManager::OnGameOver.Subscribe([this](const BaseGameManager::OnGameOverEventArgs&) {
        isActive = false;
        isGameOver = true;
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

void GrowupAI::StartStage(BaseMission* mission) {
    isGameOver = false;
    if (auto* stage = dynamic_cast<TimeRushMission*>(mission)) {
        timeRushMission = stage;
        addGemGridTimeMax = stage->GetGrowupTimeMax();
    }
    StartGrowup();
}

void GrowupAI::StartGrowup() {
    isActive = true;
    addGemGridTimer = GetAdjustMaxTime();
}

void GrowupAI::Update() {
    if (isActive && !isGameOver) HandleGrowup();
}

void GrowupAI::HandleGrowup() {
    addGemGridTimer -= Engine::Time::deltaTime;
    if (addGemGridTimer >= 0) return;
    addGemGridTimer = GetAdjustMaxTime();
    levelGrid->GrowupGemGrid(timeRushMission->GetRandomGemSO());
    if (levelGrid->IsGrowupGridFull()) isActive = false;
}

}  // namespace Corvane
