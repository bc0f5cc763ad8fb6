#include "classic/ClassicAutoPlayer.h"

#include <vector>

#include "board/GlimmerLevelGrid.h"
#include "classic/GlimmerActionAI.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace Corvane {

void ClassicAutoPlayer::Plan() {
    if (PressDialogs()) return;
    auto* ai = Engine::World::Instance().FindObjectOfType<GlimmerActionAI>();
    if (!ai || ai->state != GlimmerActionAI::State::WaitingForUser || !ai->levelGrid || !ai->levelGrid->grid)
        return Wait(5);
    const GlimmerLevelGrid& board = *ai->levelGrid;
    std::vector<std::pair<int, int>> groups;
    for (int x = 0; x < board.GetGridWidth(); ++x)
        for (int y = 0; y < board.GetGridHeight(); ++y)
            if (board.HasMatchableGems(x, y, 2)) groups.push_back({x, y});
    if (groups.empty()) return Wait(5);
    auto [x, y] = groups[static_cast<size_t>(Engine::Random::Aside::Range(0, static_cast<int>(groups.size())))];
    Wait(Engine::Random::Aside::Range(5, 30));
    Tap(WorldToWindow(board.grid->GetWorldPosition(x, y)));
}

}  // namespace Corvane
