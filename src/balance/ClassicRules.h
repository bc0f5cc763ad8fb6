#pragma once
#include <vector>

#include "balance/PlayerModels.h"
#include "balance/StageResult.h"
#include "board/GlimmerLevelGrid.h"
#include "board/ScoreMission.h"
#include "classic/GlimmerActionAI.h"

namespace Corvane {

// The classic mode on its rules alone: the game's own board and mission, the manager's points and
// the turn cycle's timings, with the content of the asset database. Nothing is drawn and no frame
// is stepped, so a stage costs what its taps cost. A random stage draws its gems from the game's
// random source, as the mission does; seed it for repeatable games.
class ClassicRules {
public:
    struct Tap {
        int x = 0, y = 0;
        int score = 0;  // the running score after the tap's points
    };

    ClassicRules();

    // Plays from stage 1 with no points until a stage is lost or `maxStages` are won; with
    // `freePlay` a lost stage does not end the game (what each stage pays, targets aside).
    // `taps`, when given, receives each stage's taps.
    GameResult PlayGame(PlayerModel& model, PlayerModel::Rng& rng, int maxStages,
                        std::vector<std::vector<Tap>>* taps = nullptr, bool freePlay = false);
    // Plays one stage from `startScore`. The board is the mission's, or a copy of `board`.
    StageResult PlayStage(int stage, int startScore, PlayerModel& model, PlayerModel::Rng& rng,
                          std::vector<Tap>* taps = nullptr, const BaseLevelGrid* board = nullptr);

    const GlimmerLevelGrid& Board() const { return board_; }
    const ScoreMission& Mission() const { return mission_; }

private:
    GlimmerLevelGrid board_;
    ScoreMission mission_;
    GlimmerActionAI timings_;  // never run: it holds the turn cycle's fixed times
    std::vector<const GemSO*> kinds_;
};

}  // namespace Corvane
