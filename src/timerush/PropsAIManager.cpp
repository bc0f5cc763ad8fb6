/*
 * Swaps ordinary gems on the board for prop gems along two separate paths. An overflow event asks
 * for a frozen gem at once, if its timer allows; the random path is polled from Update and picks a
 * kind by stage. Both take a snapshot of the board, check how many prop gems and ordinary gems it
 * holds, and change one random ordinary cell. Game start sets the timers and the board-size limits
 * that the random path relies on, and both timers stand still while isActivate is false.
 */
#include "timerush/PropsAIManager.h"

#include "content/GemSO.h"
#include "gem/AIEventManager.h"
#include "gem/BaseGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "props/GemFlashPropsAction.h"
#include "timerush/TimeRushMission.h"

namespace Corvane {

void PropsAIManager::Awake() {
    const std::string name = gameObject()->name + " (PropsAIManager): ";
    if (!levelGrid) Engine::Log::Error(name + "levelGrid is not set");
    if (!frozenGemSO || !bombGemSO || !exchangeGemSO) Engine::Log::Error(name + "a prop gem kind is not set");
    if (!gemFlashPropsAction) Engine::Log::Error(name + "gemFlashPropsAction is not set");
    AIEventManager* hub = AIEventManager::Wire(*this, "PropsAIManager");
    if (!hub) return;
    gameStartSub_ = hub->OnGameStart.Subscribe([this](AIEventManager*, const AIEventManager::OnGameStartEventArgs& e) {
        overflowPropsTimer = 0;
        isOverflow = false;
        isActivate = true;
        randomPropsTimer = randomPropsTimeMax;
        level = e.level;
        totalCount = levelGrid->GetGridWidth() * levelGrid->GetGridHeight();
        // A quarter of the cells, rounded down: an 8 by 8 board gives 16, and random props then
        // need at least 17 ordinary gems.
        avaliableGemMin = static_cast<int>(static_cast<float>(totalCount) * 0.25f);
        groupTimer = GrowthInterval(e.mission);
    });
    pauseSub_ = hub->OnPauseChange.Subscribe([this](AIEventManager*, bool pause) { isActivate = !pause; });
}

void PropsAIManager::OnEnable() {
    levelUpSub_ = AIEventManager::OnLevelUp.Subscribe([this](const AIEventManager::OnLevelUpEventArgs& e) {
        level = e.level;
        groupTimer = GrowthInterval(e.mission);
    });
    overflowSub_ = AIEventManager::OnOverflowChange.Subscribe([this](int count) {
        // A count of zero reports that the overflow is over; it must not spawn anything.
        if (count <= 0) {
            isOverflow = false;
            return;
        }
        isOverflow = true;
        if (CanSpawnOverflowFrozenProps()) SpawnFrozenPropsGemSO();
    });
    gameOverSub_ = BaseGameManager::OnGameOver.Subscribe([this](const auto&) { isActivate = false; });
}

void PropsAIManager::OnDisable() {
    levelUpSub_.Reset();
    overflowSub_.Reset();
    gameOverSub_.Reset();
}

void PropsAIManager::OnDestroy() {
    gameStartSub_.Reset();
    pauseSub_.Reset();
}

float PropsAIManager::GrowthInterval(BaseMission* mission) {
    auto* stage = dynamic_cast<TimeRushMission*>(mission);
    // A mission of another type counts as a slow interval of 10, which never earns the
    // short-interval cut in ResetRandomTimer.
    return stage ? stage->GetGrowupTimeMax() : 10;
}

void PropsAIManager::Update() {
    if (!isActivate) return;
    HandleFronzenPropsUpdate();
    HandleRandomPropsUpdate();
}

// Keeps falling below zero while nothing overflows, and that surplus counts as credit for later
// spawns.
void PropsAIManager::HandleFronzenPropsUpdate() { overflowPropsTimer -= Engine::Time::deltaTime; }

// Adds to the timer where a plain reset would set it: from -5 it goes to 25, but from -40 only to
// -10, so the next overflow event may spawn again at once.
void PropsAIManager::ResetFronzenPropsTimer(const LevelGridInfo&) { overflowPropsTimer += overflowPropsTimeMax; }

void PropsAIManager::SpawnFrozenPropsGemSO() {
    const LevelGridInfo info = levelGrid->GetLevelGridInfo();
    // The timer is charged before the board is checked, so an overflow that finds too many props
    // or no ordinary gem still uses up its turn.
    ResetFronzenPropsTimer(info);
    if (static_cast<int>(info.propsGemGridPositionList.size()) >= avaliableGemMax || info.gemGridPositionList.empty()) return;
    GemGridPosition* cell = GetRandomGemGridPosition(info.gemGridPositionList);
    levelGrid->ChangeGemSO(cell->x, cell->y, frozenGemSO);
}

void PropsAIManager::HandleRandomPropsUpdate() {
    // The timer stands still in stage 1, so the first random prop comes a full 30 s into later
    // stages.
    if (level > 1) randomPropsTimer -= Engine::Time::deltaTime;
    if (CanSpawnRandomProps()) SpawnRandomPropsGemSO();
}

void PropsAIManager::ResetRandomTimer(const LevelGridInfo& levelInfo) {
    float t = randomPropsTimeMax;
    // Each of the three conditions takes 3 s off the 30: a board more than 80 percent filled with
    // ordinary gems, a running overflow and a short growth interval. All together give 21, which
    // is still above the floor of 20.
    if (static_cast<float>(totalCount) * 0.8f < static_cast<float>(levelInfo.gemGridPositionList.size()))
        t -= 0.1f * randomPropsTimeMax;
    if (isOverflow) t -= 0.1f * randomPropsTimeMax;
    if (groupTimer < 0.2f) t -= 0.1f * randomPropsTimeMax;
    if (t < 20) t = 20;
    randomPropsTimer = t;
}

void PropsAIManager::SpawnRandomPropsGemSO() {
    const LevelGridInfo info = levelGrid->GetLevelGridInfo();
    if (static_cast<int>(info.gemGridPositionList.size()) <= avaliableGemMin ||
        static_cast<int>(info.propsGemGridPositionList.size()) >= avaliableGemMax) {
        // An unsuitable board is tried again after 15 s; without a new value the timer would stay
        // negative and the board would be scanned every frame.
        randomPropsTimer = 15;
        return;
    }
    ResetRandomTimer(info);
    GemGridPosition* cell = GetRandomGemGridPosition(info.gemGridPositionList);
    if (cell->IsEmpty()) {
        Engine::Log::Error("exchange gem grid position already destoryed " + cell->ToString());
        return;
    }
    // Stage 2 gives bombs only; from stage 3 on the kind is drawn at random and may depend on the
    // gem being replaced.
    const GemSO* kind = level < 3 ? bombGemSO : GetRandomSOIndex(cell->GetGemGrid()->GetGem());
    // A colour the flash group does not pair gives no kind (the group logs it): a gem without a
    // kind would break the board, so the cell keeps its gem.
    if (kind) levelGrid->ChangeGemSO(cell->x, cell->y, kind);
}

const GemSO* PropsAIManager::GetRandomSOIndex(const GemSO* originGemSO) const {
    // Draws from 0 to 99: half the results give a bomb, the next 40 a flash gem matching the
    // original, the last 10 an exchange gem.
    const int r = Engine::Random::Range(0, 100);
    if (r < 50) return bombGemSO;
    if (r < 90) return gemFlashPropsAction->FindMatchFlashGem(originGemSO);
    return exchangeGemSO;
}

GemGridPosition* PropsAIManager::GetRandomGemGridPosition(const std::vector<GemGridPosition*>& list) {
    // The list must not be empty, since at() would throw; both callers check this before they pick
    // a cell.
    return list.at(static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size()))));
}

}  // namespace Corvane
