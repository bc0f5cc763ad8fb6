#pragma once
#include <cstdint>
#include <optional>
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

    // The seed the game in play began with: with the inputs that reached it, it makes the game.
    uint64_t gameSeed = 0;
    // Scene data: every game begins with this seed instead of a drawn one (the daily board, a watched replay).
    std::optional<uint64_t> seedForNewGames;

protected:
    // Seeds the rules' random source as a game begins, before its first board is made. A run that
    // was just seeded keeps that seed, so `--seed N` still names the first game's boards.
    void SeedNewGame();
};

}  // namespace Corvane
