/*
 * Plays the classic mode without drawing or stepping frames, charging each action its time from
 * the turn cycle's constants. PlayGame runs the stages in order and carries the score from one
 * into the next. PlayStage loads the mission, fills the board, then loops: snapshot the board, ask
 * the model for a cell, remove its group, settle, add points and time. The board, the mission and
 * the list of gem kinds are members reused by later stages, so stages must run one at a time on an
 * object.
 */
#include "balance/ClassicRules.h"

#include <algorithm>
#include <stdexcept>

#include "classic/GlimmerManager.h"
#include "content/AssetDatabase.h"

namespace Corvane {

ClassicRules::ClassicRules() {
    const AssetDatabase& assets = AssetDatabase::Instance();
    mission_.levelSOArray = assets.ClassicLevels();
    mission_.randomLevelSO = assets.RandomLevel();
}

GameResult ClassicRules::PlayGame(PlayerModel& model, PlayerModel::Rng& rng, int maxStages,
                                  std::vector<std::vector<Tap>>* taps, bool freePlay) {
    GameResult game;
    int score = 0;
    for (int stage = 1; stage <= maxStages; ++stage) {
        std::vector<Tap>* stageTaps = nullptr;
        // The pointer leads into the outer vector and serves this stage alone; the next
        // emplace_back may move the inner vectors and leave it dangling.
        if (taps) stageTaps = &taps->emplace_back();
        StageResult result = PlayStage(stage, score, model, rng, stageTaps);
        game.stages.push_back(result);
        game.seconds += result.seconds;
        // The score carries on after a lost stage too, which matters in free play, where the loop
        // goes on.
        score = result.endScore;
        if (!result.won && !freePlay) break;
    }
    game.finalScore = score;
    return game;
}

StageResult ClassicRules::PlayStage(int stage, int startScore, PlayerModel& model, PlayerModel::Rng& rng,
                                    std::vector<Tap>* taps, const BaseLevelGrid* copyFrom) {
    const GlimmerActionAI& t = timings_;
    mission_.Load(stage);
    board_.CreateLevelGrid(mission_.GetWidth(), mission_.GetHeight(),
                           [this](GemGridSystem& g, int x, int y) { return mission_.CreateGemGridPosition(g, x, y); });
    // The copy is read over the mission's width and height, not its own. The mission still sets
    // the target.
    if (copyFrom) {
        for (int x = 0; x < board_.gridWidth; ++x)
            for (int y = 0; y < board_.gridHeight; ++y) {
                GemGridPosition* cell = board_.GetGemGridPosition(x, y);
                const GemSO* kind = copyFrom->GetGemSO(x, y);
                if (kind)
                    cell->SetGemGrid(std::make_shared<GemGrid>(*board_.grid, kind, x, y));
                else
                    cell->ClearGemGrid();
            }
    }
    model.Reset();
    StageResult result;
    result.stage = stage;
    result.startScore = startScore;
    result.target = mission_.GetTargetScore();
    int score = startScore;
    double seconds = static_cast<double>(t.showGamewMissionTime) + static_cast<double>(t.gamePrepareTime);
    // A random board may start without a pair: the game then waits for a prop, and a player
    // without one is stuck there. Counted as a lost stage.
    if (board_.IsOutOfMatch(t.matchLimitCount) && !board_.GetNonEmptyGemGridPositionList().empty()) {
        // `won` stays false even when the start score already meets the target, and the gems on
        // the board pay no bonus.
        result.endScore = startScore;
        result.seconds = seconds;
        return result;
    }
    while (!board_.IsOutOfMatch(t.matchLimitCount)) {
        // Taken afresh for each tap, since settling moves gems and a cell index fits one snapshot.
        // `kinds_` outlives the stage, so a gem kind keeps its number and a model can compare this
        // board with the one it expected.
        const PlanBoard plan = PlanBoard::From(board_, kinds_);
        const int cell = model.ChooseClassic(plan, rng);
        if (cell < 0) break;
        const int x = plan.X(cell), y = plan.Y(cell);
        if (!board_.HasMatchableGems(x, y, t.matchLimitCount))
            throw std::logic_error(model.Name() + " chose a cell without a group");
        const std::vector<GemGridPosition*> group = board_.GetAllMatchGemGridPositions(x, y);
        for (GemGridPosition* each : group) board_.DestoryGemGridPosition(each);
        const int count = static_cast<int>(group.size());
        score += GlimmerManager::GetMatchingScore(count);
        seconds += count * static_cast<double>(t.matchingTimeMax);
        // Gravity runs before the columns close up, and each pass costs time only when it moved
        // something.
        if (board_.FallGemsDownToEmptyPositions()) seconds += static_cast<double>(t.fallingTimerMax);
        if (board_.FallGemsMergeToEmptyPositions()) seconds += static_cast<double>(t.fallingTimerMax);
        ++result.taps;
        if (taps) taps->push_back({x, y, score});
    }
    // The bonus: the gems left go (the first six one by one) and each pays.
    const int left = static_cast<int>(board_.GetNonEmptyGemGridPositionList().size());
    if (left > 0) seconds += static_cast<double>(t.bounusDelayTime);
    seconds += std::min(left, t.bounusCountMax + 1) * static_cast<double>(t.bounusSingleTime);
    seconds += static_cast<double>(t.bounusEndTime);
    score += GlimmerManager::GetBounusScore(left);
    result.endScore = score;
    result.seconds = seconds;
    // Judged after the bonus, so the gems left over can still lift the running score to the
    // target.
    result.won = score >= result.target;
    return result;
}

}  // namespace Corvane
