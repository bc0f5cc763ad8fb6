#pragma once
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

struct GemSO;

// Base of the gem-mode game managers: the game-start and game-over events of a mode and the
// two operations the dialogs call.
class BaseGameManager : public Engine::Component {
public:
    struct OnGameStartEventArgs {
        bool isLevelUp = false;  // follows a completed level (not a first start, restart or new game)
        int score = 0;
        int bestScore = 0;
        int targetScore = 0;
        int level = 0;
        const std::vector<const GemSO*>* avaliableGemList = nullptr;  // the level's own list, not a copy
    };
    struct OnGameOverEventArgs {
        int level = 0;
        int score = 0;
        bool isBestScore = false;
        int bestScore = 0;
    };

    static Engine::Event<const OnGameOverEventArgs&> OnGameOver;
    Engine::Event<const OnGameStartEventArgs&> OnGameStart;

    virtual void RestartGame() = 0;
    virtual void NewGame() = 0;
};

}  // namespace Corvane
