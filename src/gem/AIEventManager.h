#pragma once
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

class BaseMission;
class GemGridPosition;

// The hub of the game events more than one gem-mode component cares about. One per gem-mode
// scene; it must be created before every other gem-mode component, which look it up on create.
class AIEventManager : public Engine::Component {
public:
    struct OnLevelUpEventArgs {
        BaseMission* mission = nullptr;
        int score = 0;
        int bestScore = 0;
        int targetScore = 0;
        int level = 0;
    };
    // Same fields as the level-up record, for the level or stage that starts.
    struct OnGameStartEventArgs {
        BaseMission* mission = nullptr;
        int score = 0;
        int bestScore = 0;
        int targetScore = 0;
        int level = 0;
    };
    struct OnMatchingEventArgs {
        GemGridPosition* matchGemGridPosition = nullptr;
        int matchingCount = 0;
        float matchingInterval = 0;  // set for matching start only
    };
    struct OnPropsDestoryCompleteEventArgs {
        GemGridPosition* gemGridPosition = nullptr;
        int matchingCount = 0;
    };

    // The live hub of the current scene, or nullptr.
    static AIEventManager* Instance;

    // The hub as a component takes it once, where it is wired. With none in the scene it logs one
    // error line naming the component's object and returns nullptr; the component keeps that and
    // goes on without the hub's events.
    static AIEventManager* Wire(const Engine::Component& user, std::string_view userType);

    static Engine::Event<const OnLevelUpEventArgs&> OnLevelUp;
    static Engine::Event<> OnUIAction;
    static Engine::Event<int> OnOverflowChange;
    static Engine::Event<> OnReward;

    Engine::Event<AIEventManager*, bool> OnPauseChange;
    Engine::Event<AIEventManager*, const OnGameStartEventArgs&> OnGameStart;
    Engine::Event<AIEventManager*, const OnMatchingEventArgs&> OnMatchingStart;
    Engine::Event<AIEventManager*, const OnMatchingEventArgs&> OnMatchingComplete;
    Engine::Event<AIEventManager*, float> OnFrozenStart;
    Engine::Event<AIEventManager*> OnFrozenEnd;
    Engine::Event<AIEventManager*, const OnPropsDestoryCompleteEventArgs&> OnPropsDestoryComplete;

    // Each trigger raises its event only when somebody listens.
    void TriggerLevelUp(BaseMission* mission, int score, int bestScore, int targetScore, int level);
    void TriggerGameStart(BaseMission* mission, int score, int bestScore, int targetScore, int level);
    void TriggerMatchingStart(GemGridPosition* matchGemGridPosition, int matchingCount, float matchingInterval);
    void TriggerMatchingComplete(GemGridPosition* matchGemGridPosition, int matchingCount);
    void TriggerPropsDestoryComplete(GemGridPosition* gemGridPosition, int matchingCount);
    void TriggerPauseChange(bool pause);
    void TriggerOverFlowCountChange(int overflowCount);
    void TriggerFrozenTime(float frozenTime);
    void TriggerFrozenEnd();

    // "Name (AIEventManager)", as the error line on a second hub shows it.
    std::string ToString() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Corvane
