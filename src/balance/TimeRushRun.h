#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "balance/PlayerModels.h"
#include "balance/StageResult.h"

namespace Corvane {

// Time rush as the game runs it headless: the real scene, stepped at the program's fixed 1/60 s
// and never drawn. Its rules are timed frame by frame (the growth timer, the push, the prop gems),
// so the scene itself is the model; a frame of it costs a few microseconds. The player model's
// taps go through the same pointer path as an input script's, and `script` receives them in that
// script's words, so `glimmerloom --headless --seed N --input FILE` replays the very game.
struct TimeRushRunOptions {
    uint64_t seed = 1;
    float thinkSeconds = 0.35f;   // from the board being ready for a tap to the tap
    float maxSeconds = 20 * 60;   // a game still going then stops there
    std::string dataFolder;       // the run's scratch preferences (emptied at the start)
    std::string* script = nullptr;
};

struct TimeRushRunResult {
    GameResult game;
    int64_t frames = 0;      // frames stepped, the last one included
    bool capped = false;     // stopped at maxSeconds
};

TimeRushRunResult PlayTimeRush(PlayerModel& model, PlayerModel::Rng& rng, const TimeRushRunOptions& options);

}  // namespace Corvane
