/*
 * Taps one random playable cell per Plan call, and only while the turn cycle waits for the user.
 * Open dialogs come first; with no board or no move it waits and looks again.
 */
#include "timerush/TimeRushAutoPlayer.h"

#include <utility>
#include <vector>

#include "content/GemSO.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "timerush/TimeRushActionAI.h"

namespace Corvane {

namespace {
using Cell = std::pair<int, int>;
const Cell& Pick(const std::vector<Cell>& cells) {
    return cells[static_cast<size_t>(Engine::Random::Aside::Range(0, static_cast<int>(cells.size())))];
}
}  // namespace

void TimeRushAutoPlayer::Plan() {
    if (PressDialogs()) return;
    auto* ai = Engine::World::Instance().FindObjectOfType<TimeRushActionAI>();
    if (!ai || ai->state != TimeRushActionAI::State::WaitingForUser || !ai->levelGrid || !ai->levelGrid->grid)
        return Wait(3);
    const TimeRushLevelGrid& board = *ai->levelGrid;
    // The board's own rows only: the growth row under them is not in play.
    std::vector<Cell> groups, propGems;
    // Each matchable cell is listed on its own, so larger groups are picked more often.
    for (int x = 0; x < board.gridWidth; ++x)
        for (int y = 0; y < board.gridHeight; ++y) {
            const GemSO* kind = board.GetGemSO(x, y);
            if (!kind) continue;
            if (kind->isProps)
                propGems.push_back({x, y});
            else if (board.HasMatchableGems(x, y, ai->matchLimitCount))
                groups.push_back({x, y});
        }
    // Range excludes its upper bound, so with both kinds present a prop gem is taken on 0 out of 0
    // to 3, one time in four. With no groups, a prop gem is certain.
    const bool propGem = !propGems.empty() && (groups.empty() || Engine::Random::Aside::Range(0, 4) == 0);
    if (!propGem && groups.empty()) return Wait(3);
    auto [x, y] = Pick(propGem ? propGems : groups);
    Tap(WorldToWindow(board.grid->GetWorldPosition(x, y)));
    Wait(Engine::Random::Aside::Range(2, 15));
}

}  // namespace Corvane
