/*
 * Picks the seed for a new game and starts the shared random source from it.
 */
#include "gem/BaseGameManager.h"

#include "platform/core/Random.h"

namespace Corvane {

Engine::Event<const BaseGameManager::OnGameOverEventArgs&> BaseGameManager::OnGameOver;

void BaseGameManager::SeedNewGame() {
    if (seedForNewGames)
        gameSeed = *seedForNewGames;
    else if (Engine::Random::Untouched())
        gameSeed = Engine::Random::Seed();
    else
        gameSeed = Engine::Random::Generator()();
    // Skipped only when the source still stands untouched at this very seed.
    if (!Engine::Random::Untouched() || Engine::Random::Seed() != gameSeed) Engine::Random::InitState(gameSeed);
}

}  // namespace Corvane
