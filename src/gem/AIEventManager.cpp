/*
 * Keeps track of the scene's hub and passes game events on to their listeners. Awake makes a hub
 * the current one, Wire hands it to other components, and OnDestroy gives the place up. The
 * Trigger methods pack their arguments into a record where the event needs one and raise it. The
 * level-up, UI action, overflow and reward events are static, so they outlive a single hub; the
 * other events belong to one hub object.
 */
#include "gem/AIEventManager.h"

#include "platform/core/Log.h"

namespace Corvane {

AIEventManager* AIEventManager::Instance = nullptr;
Engine::Event<const AIEventManager::OnLevelUpEventArgs&> AIEventManager::OnLevelUp;
Engine::Event<> AIEventManager::OnUIAction;
Engine::Event<int> AIEventManager::OnOverflowChange;
Engine::Event<> AIEventManager::OnReward;

void AIEventManager::Awake() {
    // A second hub is only reported, not refused: it replaces the first one as Instance.
    if (Instance && !Instance->IsDestroyed())
        Engine::Log::Error("AIEventManager already exist:" + Instance->ToString());
    Instance = this;
}

AIEventManager* AIEventManager::Wire(const Engine::Component& user, std::string_view userType) {
    if (!Instance) {
        // The owner can be null, and the line then starts with an empty name.
        const Engine::GameObject* owner = user.gameObject();
        Engine::Log::Error((owner ? owner->name : std::string()) + " (" + std::string(userType) +
                           "): no AIEventManager in the scene");
    }
    return Instance;
}

void AIEventManager::OnDestroy() {
    // A hub that was already replaced must not clear its successor.
    if (Instance == this) Instance = nullptr;
}

std::string AIEventManager::ToString() const {
    return (gameObject() ? gameObject()->name : std::string()) + " (AIEventManager)";
}

void AIEventManager::TriggerLevelUp(BaseMission* mission, int score, int bestScore, int targetScore, int level) {
    if (OnLevelUp.HasSubscribers()) OnLevelUp.Raise(OnLevelUpEventArgs{mission, score, bestScore, targetScore, level});
}

void AIEventManager::TriggerGameStart(BaseMission* mission, int score, int bestScore, int targetScore, int level) {
    // The record is a temporary passed by reference, so a listener that needs it later has to copy
    // it.
    if (OnGameStart.HasSubscribers())
        OnGameStart.Raise(this, OnGameStartEventArgs{mission, score, bestScore, targetScore, level});
}

void AIEventManager::TriggerMatchingStart(GemGridPosition* cell, int matchingCount, float matchingInterval) {
    if (OnMatchingStart.HasSubscribers())
        OnMatchingStart.Raise(this, OnMatchingEventArgs{cell, matchingCount, matchingInterval});
}

void AIEventManager::TriggerMatchingComplete(GemGridPosition* cell, int matchingCount) {
    if (OnMatchingComplete.HasSubscribers()) OnMatchingComplete.Raise(this, OnMatchingEventArgs{cell, matchingCount, 0});
}

void AIEventManager::TriggerPropsDestoryComplete(GemGridPosition* cell, int matchingCount) {
    if (OnPropsDestoryComplete.HasSubscribers())
        OnPropsDestoryComplete.Raise(this, OnPropsDestoryCompleteEventArgs{cell, matchingCount});
}

void AIEventManager::TriggerPauseChange(bool pause) {
    if (OnPauseChange.HasSubscribers()) OnPauseChange.Raise(this, pause);
}

void AIEventManager::TriggerOverFlowCountChange(int overflowCount) {
    if (OnOverflowChange.HasSubscribers()) OnOverflowChange.Raise(overflowCount);
}

void AIEventManager::TriggerFrozenTime(float frozenTime) {
    if (OnFrozenStart.HasSubscribers()) OnFrozenStart.Raise(this, frozenTime);
}

void AIEventManager::TriggerFrozenEnd() {
    if (OnFrozenEnd.HasSubscribers()) OnFrozenEnd.Raise(this);
}

}  // namespace Corvane
