/*
 * Checks the balance models against the game they imitate. The first test plays random boards on
 * the planning board and the real board side by side and compares them after every move. The
 * others let a player model play stages in the rule model, record its taps, and replay those taps
 * as clicks in the loaded scene. Scores are compared after the taps and at the end of each stage,
 * and the length of won stages is compared too. The recording has to be complete before the replay
 * starts, and both sides have to begin from the same board and score.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "balance/ClassicRules.h"
#include "balance/PlanBoard.h"
#include "balance/PlayerModels.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "content/AssetDatabase.h"
#include "platform/core/Audio.h"
#include "platform/core/Camera.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "scenes/Scenes.h"
#include "support/BoardBuilder.h"
#include "support/PresentationFixture.h"

namespace {

using Corvane::ClassicRules;
using Corvane::PlanBoard;

// The planning board of the player models keeps the board's own rules: the same groups, the same
// end of play, and the same cells after a pop and either way of closing columns, on random boards
// with holes anywhere (hand-made layouts float gems over empty cells until the first fall).
class BalancePlanBoard : public Testing::BoardFixture {};

TEST_F(BalancePlanBoard, AgreesWithTheBoardRulesOnRandomBoards) {
    // The seed is fixed and the numbers are cut down with a remainder instead of a library
    // distribution, whose results may differ between platforms. A failing trial can therefore be
    // repeated.
    std::mt19937 rng(5);
    const char letters[] = "ABCD";
    std::vector<const GemSO*> numbering;
    for (int trial = 0; trial < 150; ++trial) {
        // Sizes run from 2 to 10 each way, with 2 to 4 kinds, so both crowded and nearly matchless
        // boards come up.
        const int w = 2 + static_cast<int>(rng() % 9), h = 2 + static_cast<int>(rng() % 9);
        const int kinds = 2 + static_cast<int>(rng() % 3);
        const bool middle = trial % 2 == 1;
        board->CreateLevelGrid(w, h, [&](Corvane::GemGridSystem& g, int x, int y) {
            auto cell = std::make_unique<Corvane::GemGridPosition>(g, x, y);
            // About one cell in seven stays empty. The kind is drawn only for a filled cell, so
            // changing this line changes all later boards of the sequence.
            if (rng() % 7 != 0) cell->SetGemGrid(std::make_shared<Corvane::GemGrid>(g, Kind(letters[rng() % kinds]), x, y));
            return cell;
        });
        // Each round pops a group of at least two gems and adds none, so the loop ends once no
        // group is left.
        for (int move = 0;; ++move) {
            // The same numbering list goes into every conversion, so a kind keeps its number and
            // the cells of two planning boards can be compared directly.
            PlanBoard plan = PlanBoard::From(*board, numbering);
            ASSERT_EQ(plan.IsOutOfMatch(), board->IsOutOfMatch(2)) << "trial " << trial << " move " << move;
            std::vector<PlanBoard::Group> groups;
            plan.Groups(groups);
            size_t inGroups = 0;
            for (auto& g : groups) {
                ASSERT_EQ(board->GetAllMatchGemGridPositions(plan.X(g.cell), plan.Y(g.cell)).size(), g.size);
                inGroups += g.size;
            }
            size_t matchable = 0;
            // Counts cells, not groups: one pair and one group of three give 5 on both sides. A
            // group listed twice or left out would make the sums differ.
            for (int x = 0; x < w; ++x)
                for (int y = 0; y < h; ++y) matchable += board->HasMatchableGems(x, y, 2) ? 1 : 0;
            ASSERT_EQ(inGroups, matchable) << "every cell of a pair or more lies in exactly one group";
            if (groups.empty()) break;
            const PlanBoard::Group& pick = groups[rng() % groups.size()];
            const int gone = plan.PopGroup(pick.cell);
            // The board's group is read before it is destroyed, while its cells still hold the
            // gems that make it a group.
            auto group = board->GetAllMatchGemGridPositions(plan.X(pick.cell), plan.Y(pick.cell));
            board->DestoryGemGridPosition(group);
            ASSERT_EQ(gone, static_cast<int>(group.size()));
            bool fell = false, merged = false;
            if (middle) {
                // The flags tell whether the fall and the closing of columns moved anything; they
                // are compared with what the board's own two steps return. The fall has to run
                // before the columns close, on both sides.
                plan.SettleMiddle(&fell, &merged);
                EXPECT_EQ(board->FallGemsDownToEmptyPositions(), fell);
                EXPECT_EQ(board->FallGemMergeToMiddlePosition(), merged);
            } else {
                plan.SettleClassic(&fell, &merged);
                EXPECT_EQ(board->FallGemsDownToEmptyPositions(), fell);
                EXPECT_EQ(board->FallGemsMergeToEmptyPositions(), merged);
            }
            ASSERT_EQ(PlanBoard::From(*board, numbering).cells, plan.cells) << "trial " << trial << " move " << move;
        }
    }
}

// The classic rule model against the real scene: the same taps on the same boards give the same
// score after every tap, the same bonus and the same stage end, and the model's game-seconds (the
// turn cycle's waits) are the scene's but for a few frames a tap.
class BalanceClassicRules : public Testing::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // A true result means the assets did not load, and set-up stops there.
        ASSERT_FALSE(Corvane::AssetDatabase::EnsureLoaded());
        Engine::Audio::Set(std::make_unique<Engine::RecordingAudio>());
        Corvane::RegisterAllScenes();
    }
    void TearDown() override {
        // The playout count is shared by the whole program, and one test lowers it, so it is put
        // back here even when that test fails.
        Corvane::SetLookAheadPlayouts(4);
        PresentationFixture::TearDown();
        Engine::Audio::ResetForTests();
    }

    void LoadScene() {
        world().LoadSceneImmediate("GlimmerGameScene");
        ai = world().FindObjectOfType<Corvane::GlimmerActionAI>();
        manager = world().FindObjectOfType<Corvane::GlimmerManager>();
        ASSERT_TRUE(ai && manager);
        // Subscribed before the first step, so that the opening stage's start becomes the first
        // entry; the stage counting below relies on it.
        startSub = manager->OnGameStart.Subscribe([this](const auto&) { starts.push_back(Engine::Time::time); });
        overSub = Corvane::BaseGameManager::OnGameOver.Subscribe([this](const auto& e) { overScore = e.score; });
        Step();
    }

    bool StepUntil(const std::function<bool()>& done, float seconds = 20) {
        // The limit is counted in steps, 60 to a second, so 20 seconds allow 1200. The condition
        // is tested before each step, so nothing advances if it already holds.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
        return done();
    }

    // Taps one stage's cells on the real board, checking the score after each.
    void PlayTaps(const std::vector<ClassicRules::Tap>& taps) {
        const size_t startsBefore = starts.size();
        for (size_t i = 0; i < taps.size(); ++i) {
            // A click made while the board is still settling would not match the recorded turn, so
            // each tap waits until the scene asks for input.
            ASSERT_TRUE(StepUntil([&] { return ai->state == Corvane::GlimmerActionAI::State::WaitingForUser; }))
                << "tap " << i;
            auto* grid = ai->GetGlimmerLevelGrid();
            Engine::Vector3 p = Engine::Camera::main()->WorldToScreenPoint(grid->grid->GetWorldPosition(taps[i].x, taps[i].y));
            Click({p.x, p.y});
            // A tap leads to another turn, to the bonus, or straight to the next stage. The count
            // of starts catches the last case even if the bonus state has already passed.
            ASSERT_TRUE(StepUntil([&] {
                return ai->state == Corvane::GlimmerActionAI::State::WaitingForUser ||
                       ai->state == Corvane::GlimmerActionAI::State::Bounus || starts.size() > startsBefore;
            })) << "tap " << i;
            // The score is compared only while play goes on, because the bonus may already have
            // changed it otherwise.
            if (ai->state == Corvane::GlimmerActionAI::State::WaitingForUser) {
                ASSERT_EQ(manager->GetScore(), taps[i].score) << "tap " << i << " at " << taps[i].x << "," << taps[i].y;
            }
        }
    }

    Corvane::GlimmerActionAI* ai = nullptr;
    Corvane::GlimmerManager* manager = nullptr;
    std::vector<double> starts;
    // Stays at -1 until a game over is reported, which sets it apart from a final score of 0.
    int overScore = -1;
    Engine::Subscription startSub, overSub;
};

TEST_F(BalanceClassicRules, HandMadeStagesPlayAsInTheRealScene) {
    ClassicRules rules;
    auto model = Corvane::MakePlayerModel("largest");
    Corvane::PlayerModel::Rng rng(3);
    std::vector<std::vector<ClassicRules::Tap>> taps;
    // The whole game is played in the model first; each inner list of taps belongs to one stage.
    const Corvane::GameResult game = rules.PlayGame(*model, rng, 3, &taps);
    ASSERT_EQ(game.stages.size(), 3u);
    LoadScene();
    for (size_t k = 0; k < 3; ++k) {
        const Corvane::StageResult& stage = game.stages[k];
        ASSERT_TRUE(stage.won) << "the largest-group player wins stage " << stage.stage;
        EXPECT_EQ(manager->GetScore(), stage.startScore);
        PlayTaps(taps[k]);
        // The opening start is already in the list, so the end of the first stage, k = 0, shows as
        // a second entry.
        ASSERT_TRUE(StepUntil([&] { return starts.size() == k + 2; })) << "stage " << stage.stage << " ends in a win";
        EXPECT_EQ(manager->GetScore(), stage.endScore) << "the bonus of stage " << stage.stage;
        const double real = starts[k + 1] - starts[k];
        // The scene also spends a frame or two a tap on its state switches and the press itself.
        EXPECT_GE(real, stage.seconds - 1 / 60.0) << "stage " << stage.stage;
        // The allowance grows with the taps: 20 taps give (20 * 4 + 10) / 60, or 1.5 seconds, over
        // the model's time.
        EXPECT_LE(real, stage.seconds + (stage.taps * 4 + 10) / 60.0) << "stage " << stage.stage;
    }
}

TEST_F(BalanceClassicRules, ARandomStagePlaysAsInTheRealScene) {
    // Past the hand-made stages: the real scene's random board, copied into the rule model.
    const int stage = static_cast<int>(Corvane::AssetDatabase::Instance().ClassicLevels().size()) + 1;
    // Stage and score are stored before the scene loads, so that it starts from them; the model
    // gets the same two values below.
    Engine::PreferenceStore::SetInt("glimmer_level", stage);
    Engine::PreferenceStore::SetInt("glimmer_score", 1000);
    LoadScene();
    ClassicRules rules;
    Corvane::SetLookAheadPlayouts(1);
    auto model = Corvane::MakePlayerModel("lookahead");
    Corvane::PlayerModel::Rng rng(9);
    std::vector<ClassicRules::Tap> taps;
    // The scene's grid is handed over before any tap is made, so the model starts from the same
    // gems.
    const Corvane::StageResult result = rules.PlayStage(stage, 1000, *model, rng, &taps, ai->GetGlimmerLevelGrid());
    EXPECT_EQ(result.target, Corvane::ScoreMission::RandomLevelTargetScore(stage));
    ASSERT_FALSE(result.won) << "1000 points and one board are far from the target";
    // Guards against a replay too short to prove much, such as a board that was stuck after a few
    // taps.
    ASSERT_GT(taps.size(), 10u);
    PlayTaps(taps);
    ASSERT_TRUE(StepUntil([&] { return overScore >= 0; })) << "the stage ends in a game over";
    EXPECT_EQ(overScore, result.endScore);
}

}  // namespace
