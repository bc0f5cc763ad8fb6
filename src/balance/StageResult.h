#pragma once
#include <vector>

namespace Corvane {

// One stage as a player model played it.
struct StageResult {
    int stage = 0;
    int startScore = 0;  // classic: the running score when the stage starts; time rush: the total
    int target = 0;      // the stage's target (classic: against the running score; time rush: within the stage)
    int endScore = 0;
    int taps = 0;
    double seconds = 0;  // game time from the stage's start to its end
    bool won = false;
};

// One game: its stages in order; the last one is lost unless the game stopped at the stage cap.
struct GameResult {
    std::vector<StageResult> stages;
    double seconds = 0;  // the whole game
    int finalScore = 0;
};

}  // namespace Corvane
