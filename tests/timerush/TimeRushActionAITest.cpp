/*
 * Plays whole turns against the turn cycle: pushes of the growth row, taps on groups, the overflow
 * count up to game over, pauses, new games and prop uses. A test draws a board, fills the growth
 * row or taps a cell, then steps until the cycle reaches the state it waits for. Subscriptions
 * made in SetUp log pushes, matches and level ends with their frame or time, so tests can check
 * order and delay as well as the final board. The growth timer is stopped at the start and again
 * after each Push, because a push restarts it and its gems would bring on pushes the test did not
 * ask for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/BaseLevelGrid.h"
#include "props/ChangePropsAction.h"
#include "props/HammerPropsAction.h"
#include "props/PalleteSelectionUI.h"
#include "props/PropsActionManager.h"
#include "timerush/TimeRushFixture.h"

namespace {

using Corvane::AIEventManager;
using ::testing::ElementsAre;

// The two patterns alternate so that no gem has a like neighbour in any direction. With all ten
// rows full, each push has to lose a row at the top.
std::vector<std::string> FullBoard() {
    std::vector<std::string> rows;
    for (int y = 0; y < 10; ++y) rows.push_back(y % 2 ? "ABCDEFAB" : "CDEFABCD");
    return rows;
}

class TimeRushActionAITest : public Testing::TimeRushFixture {
protected:
    // The subscriptions need the hub, board and turn cycle, so they come after Create. The Step
    // starts the game, and only then is there a running growth timer to stop.
    void SetUp() override {
        TimeRushFixture::SetUp();
        Create();
        Step();
        growup->StopGroup();  // the tests fill the growth row themselves
        pushSub = rush->OnMoveGridUpComplete.Subscribe([this](const auto& e) {
            pushFrames.push_back(Engine::Time::frameCount);
            pushOverflow.push_back(e.isOverflow);
        });
        endSub = ai->OnLevelEnd.Subscribe([this](auto*, const auto&) { ++levelEnds; });
        matchStartSub = hub->OnMatchingStart.Subscribe([this](auto*, const AIEventManager::OnMatchingEventArgs& e) {
            matchStarts.push_back({e.matchingCount, e.matchingInterval, Engine::Time::time});
        });
        matchEndSub = hub->OnMatchingComplete.Subscribe([this](auto*, const AIEventManager::OnMatchingEventArgs& e) {
            matchEnds.push_back({e.matchingCount, 0, Engine::Time::time});
        });
    }
    // Fills the growth row and runs the push to its end; the frames it took.
    int Push(const std::string& kinds = "ABABABAB") {
        // `kinds` needs eight letters, one for each cell, since a row with gaps brings no push.
        // The state is awaited twice, first entered and then left, because the push begins only on
        // a later frame; a single wait for the end would return at once. Leaving the state can
        // mean waiting for the user or game over, so callers check which.
        FillGrowth(kinds);
        growup->StopGroup();
        int frames = StepUntil([this] { return ai->state == State::MoveGridRowUp; }, 1);
        frames += StepUntil([this] { return ai->state != State::MoveGridRowUp; }, 2);
        growup->StopGroup();
        return frames;
    }
    // One entry of the match log. Entries for the end of a match carry 0 as interval, so only the
    // start entries say anything about it.
    struct Match {
        int count;
        float interval;
        double time;
    };
    // pushFrames and pushOverflow grow together, one entry per completed move of the board.
    std::vector<int64_t> pushFrames;
    std::vector<bool> pushOverflow;
    std::vector<Match> matchStarts, matchEnds;
    int levelEnds = 0;
    Engine::Subscription pushSub, endSub, matchStartSub, matchEndSub;
};

TEST_F(TimeRushActionAITest, APushWaitsATenthBeforeAndAfterAndRestartsGrowth) {
    FillGrowth("ABABABAB");
    const int64_t full = Engine::Time::frameCount;
    StepUntil([this] { return !pushFrames.empty(); }, 1);
    // 0.1 s is 6 frames, and the frame that notices the full row makes 7.
    EXPECT_NEAR(pushFrames[0] - full, 7, 1) << "one frame to notice, then 0.1 s";
    EXPECT_EQ(ai->state, State::MoveGridRowUp);
    EXPECT_FALSE(growup->isActive);
    const int64_t pushed = Engine::Time::frameCount;
    StepUntil([this] { return ai->state == State::WaitingForUser; }, 1);
    // The second wait of 0.1 s runs after the board has moved, again 6 frames.
    EXPECT_NEAR(Engine::Time::frameCount - pushed, 6, 1);
    EXPECT_TRUE(growup->isActive);
    EXPECT_FLOAT_EQ(growup->addGemGridTimer, 0.5f) << "the next gem comes one interval after the push";
}

TEST_F(TimeRushActionAITest, APushGoesBeforeATapOfTheSameFrame) {
    Draw({"........", "........", "........", "........", "........", "........", "........", "AA......", "BB......",
          "CC......"});
    FillGrowth("DDDDDDDD");
    // The row is full and the tap arrives before the cycle has run again, so both are due
    // together. The pair at y = 2 ends at y = 3, which is text row 9 - 3 = 6.
    TapCell(0, 2);
    EXPECT_EQ(ai->state, State::MoveGridRowUp);
    EXPECT_TRUE(matchStarts.empty());
    StepUntil([this] { return ai->state == State::WaitingForUser; }, 1);
    EXPECT_EQ(Rows()[6], "AA......") << "the group moved up and was not removed";
}

TEST_F(TimeRushActionAITest, AGroupGoesAtOnceAndTheColumnsCloseTowardTheMiddle) {
    Draw({"........", "........", "........", "........", "........", "........", "........", "........", "........",
          "AAAAAAAB"});
    // The seven A gems form one group around the tapped cell. That leaves B alone in column 7;
    // columns 4 to 7 pack to the left, so it ends in column 4.
    TapCell(2, 0);
    StepUntil([this] { return ai->state == State::WaitingForUser; }, 2);
    ASSERT_EQ(matchStarts.size(), 1u);
    EXPECT_EQ(matchStarts[0].count, 7);
    // An interval of 0 means the gems do not go one after another. The end still follows 0.1 s
    // later.
    EXPECT_EQ(matchStarts[0].interval, 0);
    ASSERT_EQ(matchEnds.size(), 1u);
    EXPECT_EQ(matchEnds[0].count, 7);
    EXPECT_NEAR(matchEnds[0].time - matchStarts[0].time, 0.1, 0.02);
    EXPECT_EQ(Rows()[9], "....B...") << "the right half packs toward the middle";
    // Ten points for each of the seven gems.
    EXPECT_EQ(manager->GetTotalScore(), 70);
}

TEST_F(TimeRushActionAITest, TapsThatDoNothing) {
    Draw({"........", "........", "........", "........", "........", "........", "........", "........", "........",
          "ABAB...."});
    // In order: a lone gem with no like neighbour, an empty cell in the bottom row, an empty cell
    // above a gem, and a point far off the board.
    for (auto [x, y] : {std::pair{0, 0}, {5, 0}, {0, 5}, {20, 20}}) {
        TapCell(x, y);
        EXPECT_EQ(ai->state, State::WaitingForUser) << x << "," << y;
    }
    EXPECT_TRUE(matchStarts.empty());
}

TEST_F(TimeRushActionAITest, OverflowCountRisesToHeightMinusOneThenTheGameEndsOnce) {
    Draw(FullBoard());
    // Each push over a full board loses gems at the top, so the count and the marked rows rise
    // together. With height 10, the ninth is the last that play survives.
    for (int expected = 1; expected <= 9; ++expected) {
        Push();
        EXPECT_EQ(ai->overflowCount, expected);
        EXPECT_EQ(MarkedRows(), expected);
        EXPECT_EQ(ai->state, State::WaitingForUser);
    }
    EXPECT_THAT(overflowCounts, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
    // The row is filled by hand here because Push stops the growth timer itself, which would hide
    // whether the ending stops it.
    FillGrowth("ABABABAB");
    StepUntil([this] { return ai->state == State::GameOver; }, 1);
    EXPECT_EQ(levelEnds, 1);
    EXPECT_EQ(overflowCounts.size(), 9u) << "the ending push raises no count";
    EXPECT_FALSE(growup->isActive);
    const size_t pushes = pushFrames.size();
    // Four seconds are ample for another push or a second ending to show up.
    Step(240);
    EXPECT_EQ(pushFrames.size(), pushes);
    EXPECT_EQ(levelEnds, 1);
    EXPECT_EQ(ai->state, State::GameOver);
}

TEST_F(TimeRushActionAITest, NothingPushesOrEndsWhilePaused) {
    // The pause comes as the row fills, and while the push routine waits to move the board.
    for (int pauseAfter : {0, 3}) {
        // The second round begins from the game over of the first, so it needs a new game, and
        // that sets the growth timer going again.
        manager->NewGame();
        growup->StopGroup();
        Draw(FullBoard());
        for (int i = 0; i < 9; ++i) Push();
        ASSERT_EQ(ai->overflowCount, 9) << "the next overflowing push ends the game";
        FillGrowth("ABABABAB");
        Step(pauseAfter);
        const size_t pushes = pushFrames.size();
        hub->TriggerPauseChange(true);
        Step(600);
        EXPECT_EQ(levelEnds, 0) << pauseAfter;
        EXPECT_NE(ai->state, State::GameOver) << pauseAfter;
        EXPECT_LE(pushFrames.size(), pushes) << pauseAfter;
        hub->TriggerPauseChange(false);
        StepUntil([this] { return ai->state == State::GameOver; }, 1);
        EXPECT_EQ(levelEnds, 1) << pauseAfter << ": the push comes after the resume";
        // The counter runs on across new games, so it is cleared for the next round.
        levelEnds = 0;
    }
}

TEST_F(TimeRushActionAITest, APushThatLosesNothingResetsTheCount) {
    auto rows = FullBoard();
    Draw(rows);
    Push();
    Push();
    EXPECT_EQ(ai->overflowCount, 2);
    // Only the bottom row holds gems now, so the push lifts it to the second row and nothing
    // leaves at the top. One such push drops the count from 2 straight to 0.
    rows.assign(10, "........");
    rows[9] = "ABABABAB";
    Draw(rows);
    Push();
    EXPECT_EQ(ai->overflowCount, 0);
    EXPECT_EQ(MarkedRows(), 0);
    EXPECT_THAT(overflowCounts, ElementsAre(1, 2, 0));
}

TEST_F(TimeRushActionAITest, AMatchThatEmptiesTheTopRowResetsTheCountAfterTheFall) {
    Draw(FullBoard());
    Push();
    ASSERT_EQ(ai->overflowCount, 1);
    // The push comes first because drawing leaves the count alone. The top row holds only the pair
    // AA, and the columns below alternate so that no other group can form; tapping the pair
    // empties the row.
    Draw({"AA......", "CD......", "DC......", "CD......", "DC......", "CD......", "DC......", "CD......", "DC......",
          "EFEFEFEF"});
    TapCell(0, 9);
    StepUntil([this] { return ai->state == State::WaitingForUser; }, 2);
    EXPECT_EQ(ai->overflowCount, 0);
    EXPECT_EQ(MarkedRows(), 0);
    EXPECT_EQ(overflowCounts.back(), 0);
}

TEST_F(TimeRushActionAITest, TheCountStaysWhileTheTopRowHoldsAGem) {
    Draw(FullBoard());
    Push();
    // Here six other gems stay in the top row after AA is gone, so the count of 1 and its mark
    // must remain.
    Draw({"AACDEFAB", "CDEFABCD", "ABCDEFAB", "CDEFABCD", "ABCDEFAB", "CDEFABCD", "ABCDEFAB", "CDEFABCD", "ABCDEFAB",
          "CDEFABCD"});
    TapCell(0, 9);
    StepUntil([this] { return ai->state == State::WaitingForUser; }, 2);
    EXPECT_EQ(ai->overflowCount, 1);
    EXPECT_EQ(MarkedRows(), 1);
}

TEST_F(TimeRushActionAITest, ANewGameClearsTheCountAndTheMarks) {
    Draw(FullBoard());
    Push();
    Push();
    manager->NewGame();
    EXPECT_EQ(ai->overflowCount, 0);
    EXPECT_EQ(MarkedRows(), 0);
    EXPECT_EQ(ai->state, State::WaitingForUser);
    // The two entries come from the two pushes. The return to 0 happens without an event, so
    // listeners cannot rely on one at a start.
    EXPECT_EQ(overflowCounts.size(), 2u) << "no count is announced at a start";
}

}  // namespace

namespace {

// A gem prop that ends its use on the next frame: enough to see the turn cycle hand over.
class OneFrameGemProp : public Corvane::BaseGemPropsAction {
public:
    int uses = 0;
    void Interact(Corvane::BaseLevelGrid*, int, int, std::function<void()>) override {}
    void GemInteract(Corvane::BaseLevelGrid* grid, int x, int y, std::function<void()> done) override {
        ++uses;
        grid->DestoryGemGridPosition(grid->GetGemGridPosition(x, y));
        // The callback is stored before the routine starts, because Finish ends the use through
        // ActionComplete and takes no argument of its own.
        action = std::move(done);
        StartRoutine(Finish());
    }
    std::vector<Corvane::GemGridPosition*> GetPropsAreaGridPositionList(int, int) override { return {}; }
    Engine::Routine Finish() {
        // Waiting a frame keeps the use open after GemInteract returns, so the turn cycle has to
        // wait for the end rather than find it already there.
        co_await Engine::NextFrame{};
        ActionComplete();
    }
};

TEST_F(TimeRushActionAITest, ALonePropGemFiresOnASingleTap) {
    auto* holder = world().CreateObject("Props");
    auto* prop = holder->AddComponentWith<OneFrameGemProp>([this](OneFrameGemProp& p) { p.gemSO = Kind('P'); });
    ai->propsActionManager = holder->AddComponent<Corvane::PropsActionManager>();
    Draw({"........", "........", "........", "........", "........", "........", "........", "........", "A.......",
          "PB......"});
    TapCell(0, 0);
    EXPECT_EQ(prop->uses, 1);
    StepUntil([this] { return ai->state == State::WaitingForUser; }, 1);
    // A falls from y = 1 into the cell the prop left, beside B. Columns 0 and 1 then pack to the
    // right within the left half, into columns 2 and 3.
    EXPECT_EQ(Rows()[9], "..AB....") << "the prop gem went, the rest fell and closed toward the middle";
    TapCell(1, 0);  // a lone ordinary gem: nothing
    EXPECT_EQ(ai->state, State::WaitingForUser);
}

TEST_F(TimeRushActionAITest, ANewGameDuringAPropUseLeavesNothingSelected) {
    Corvane::PropsSO hammerSO{"hammer"};
    auto* holder = world().CreateObject("Props");
    auto* hammer = holder->AddComponentWith<Corvane::HammerPropsAction>([&](auto& p) { p.propsSO = &hammerSO; });
    auto* props = holder->AddComponent<Corvane::PropsActionManager>();
    ai->propsActionManager = props;
    Draw({"........", "........", "........", "........", "........", "........", "........", "AA......", "BB......",
          "CC......"});
    // The prop is selected first and the tap then picks its target. The use is still running when
    // the new game starts, which is the case under test.
    ai->SetPropsAction(hammer);
    TapCell(0, 0);
    ASSERT_FALSE(hammer->IsIdle());
    manager->NewGame();
    EXPECT_FALSE(props->HasSelectAction());
    growup->StopGroup();
    Draw({"........", "........", "........", "........", "........", "........", "........", "........", "........",
          "AB......"});
    TapCell(0, 0);  // a lone gem: an ordinary tap does nothing; the hammer would have taken it
    EXPECT_TRUE(hammer->IsIdle());
    EXPECT_EQ(ai->state, State::WaitingForUser);
    EXPECT_EQ(Rows()[9], "AB......");
}

// The colour change is not offered in time rush, but a use that waits on the player must not hold
// a due push for ever: the push closes the palette as a cancel would, then goes ahead.
TEST_F(TimeRushActionAITest, ADuePushCancelsAPaletteThatWaitsOnThePlayer) {
    Corvane::PropsSO changeSO{"change"};
    auto* palleteObject = world().CreateObject("Pallete");
    auto* palette = palleteObject->AddComponent<Corvane::PalleteSelectionUI>();
    auto* holder = world().CreateObject("Props");
    auto* change = holder->AddComponentWith<Corvane::ChangePropsAction>([&](auto& p) {
        p.propsSO = &changeSO;
        p.palleteSelectionUI = palette;
        p.palleteGemSO = Kind('F');
        // The palette offers two colours, and no test input picks one, so it stays open until
        // something else closes it.
        p.availableGemSOList = [this] { return std::vector<const Corvane::GemSO*>{Kind('A'), Kind('B')}; };
    });
    ai->propsActionManager = holder->AddComponent<Corvane::PropsActionManager>();
    Step();
    Draw({"........", "........", "........", "........", "........", "........", "........", "........", "........",
          "AB......"});
    ai->SetPropsAction(change);
    TapCell(0, 0);
    ASSERT_TRUE(palette->IsShown());
    // Two seconds pass with an empty growth row, which shows that the use does not end by itself.
    Step(120);
    EXPECT_EQ(ai->state, State::Busy) << "the palette waits on the player";
    FillGrowth("CDCDCDCD");
    StepUntil([this] { return !pushFrames.empty(); }, 2);
    ASSERT_EQ(pushFrames.size(), 1u) << "the push came";
    EXPECT_FALSE(palette->IsShown());
    EXPECT_TRUE(change->IsIdle());
    // The gems go from columns 0 and 1 to 2 and 3, then from y = 0 to y = 1, which is text row 8.
    // A is still A, so the cancel changed no colour.
    EXPECT_EQ(Rows()[8], "..AB....") << "the cell as it was (closed toward the middle), moved up a row";
}

}  // namespace
