#pragma once
#include <string>
#include <vector>

#include "balance/StageResult.h"

namespace Corvane {

// One model's games in one mode, summed up stage by stage.
struct ModelSummary {
    struct Row {
        int stage = 0;
        int target = 0;
        int reached = 0;          // games that played the stage
        int won = 0;              // games that won it
        int medianStart = 0;      // of the games that played it
        int medianTaps = 0;
        int medianPoints = 0;     // earned in the stage
        int lowPoints = 0, highPoints = 0;  // the tenth and ninetieth percentiles
        double medianSeconds = 0;
    };
    std::string model;
    int games = 0;
    std::vector<Row> rows;        // stage 1 up to the last stage any game played
    int medianStageReached = 0;   // the stage each game ended in (or the cap)
    int medianFinalScore = 0;
    double medianGameSeconds = 0;

    double WonShare(const Row& row) const { return games ? 100.0 * row.won / games : 0; }
    double ReachedShare(const Row& row) const { return games ? 100.0 * row.reached / games : 0; }
};

ModelSummary Summarize(const std::string& model, const std::vector<GameResult>& games);

// The classic table: per stage its target and, for each model, the share of games that won it,
// the median score at its start, the median taps and game-seconds. Flags a median start at or
// above the target with '!'.
std::string ClassicTable(const std::vector<ModelSummary>& models);
// What each stage pays each model, targets aside (games played with --free-play): the median
// points and the tenth to ninetieth percentile.
std::string PointsTable(const std::vector<ModelSummary>& models);
// The time-rush table: per stage its target and, for each model, the share of games that reached
// and won it, the median taps and seconds spent in it; then how long each model survives.
std::string TimeRushTable(const std::vector<ModelSummary>& models);

// The curves as a PNG: classic stages won, classic start against target, time-rush stages reached.
bool DrawBalanceCurves(const std::vector<ModelSummary>& classic, const std::vector<ModelSummary>& rush,
                       const std::string& path, std::string& error);

}  // namespace Corvane
