#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "balance/PlanBoard.h"

namespace Corvane {

// A built-in player that picks the next tap from the board alone. The models draw from their own
// random source, never from the game's, so they cannot change what the game draws.
class PlayerModel {
public:
    using Rng = std::mt19937_64;

    virtual ~PlayerModel() = default;
    virtual std::string Name() const = 0;
    // Classic: the cell (a PlanBoard index) of a group of two or more to pop; -1 when none.
    virtual int ChooseClassic(const PlanBoard& board, Rng& rng) = 0;
    // Time rush: a group or a prop gem to tap; -1 when there is nothing worth a tap.
    virtual int ChooseRush(const PlanBoard& board, Rng& rng) = 0;
    // A new stage (classic) or game (time rush) starts: forget any plan.
    virtual void Reset() {}
};

// "largest", "random" or "lookahead"; nullptr for another name.
std::unique_ptr<PlayerModel> MakePlayerModel(const std::string& name);
// The names MakePlayerModel knows, weakest first.
const std::vector<std::string>& PlayerModelNames();

// The look-ahead player's budget: playouts tried for each candidate move of a classic board.
void SetLookAheadPlayouts(int playouts);

}  // namespace Corvane
