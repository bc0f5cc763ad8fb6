/*
 * Runs the turn cycle frame by frame on small boards written as rows of letters and checks when
 * things happen, in which order, and what is left on the board. The tests subscribe to the events
 * of the cycle, act by a tap, a prop or a direct call to SetGemFalling, then step simulated time
 * and compare what was recorded. In the row lists the top row comes first while y counts from the
 * bottom, so the last string is y 0. A test has to let the stage information run out before it
 * acts, because earlier taps are dropped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/BaseLevelGrid.h"
#include "classic/ClassicFixture.h"
#include "props/PropsActionManager.h"

namespace {

using Corvane::AIEventManager;
using Corvane::BaseLevelGrid;
using ::testing::ElementsAre;

// Records removals for the timing tests. The removal event carries no cell, so the fixture finds
// it by comparing the board with the cells it already saw empty.
class GlimmerActionAITest : public Testing::ClassicFixture {
protected:
    void SetUp() override {
        ClassicFixture::SetUp();
        singleSub = BaseLevelGrid::OnAnyGemDestory.Subscribe([this] {
            removalTimes.push_back(Engine::Time::time);
            // Which cell went empty since the last look.
            for (int x = 0; x < board->GetGridWidth(); ++x)
                for (int y = 0; y < board->GetGridHeight(); ++y)
                    if (board->IsEmpty(x, y) && !seenEmpty[x * 100 + y]) {
                        seenEmpty[x * 100 + y] = true;
                        removed.push_back(std::to_string(x) + "," + std::to_string(y));
                    }
        });
        bulkSub = BaseLevelGrid::OnGemBulkDestory.Subscribe([this](int n) { bulks.push_back(n); });
    }
    // Takes the current empty cells as the baseline. Call it after a board is loaded and before
    // gems go: a cell left marked from an earlier board would not be reported again, and a hole
    // that was there from the start would be logged as a removal.
    void MarkEmpties() {
        seenEmpty.clear();
        for (int x = 0; x < board->GetGridWidth(); ++x)
            for (int y = 0; y < board->GetGridHeight(); ++y)
                if (board->IsEmpty(x, y)) seenEmpty[x * 100 + y] = true;
    }

    // The key is x * 100 + y, so (2,1) is 201; it stays unique while y is below 100.
    std::map<int, bool> seenEmpty;
    std::vector<std::string> removed;
    std::vector<double> removalTimes;
    std::vector<int> bulks;
    // Declared last, so they are destroyed before the containers their handlers write to.
    Engine::Subscription singleSub, bulkSub;
};

TEST_F(GlimmerActionAITest, LevelStartShowsStageInfoForTwoSecondsThenAcceptsTapsOneSecondLater) {
    std::vector<std::pair<std::string, double>> log;
    auto s1 = AI::OnShowStageInfoStart.Subscribe([&] { log.push_back({"start", Engine::Time::time}); });
    auto s2 = AI::OnShowStageInfoEnd.Subscribe([&] { log.push_back({"end", Engine::Time::time}); });
    // The start event is raised before Start returns, so both handlers have to be subscribed
    // first.
    Start({{"AA"}}, {100});
    double t0 = Engine::Time::time;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(ai->state, State::Busy);
    ASSERT_TRUE(RunUntilWaiting());
    double waitingAt = Engine::Time::time;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NEAR(log[1].second - t0, 2.0, 1.5 / 60);
    // Both times count from the start: 2 s of information plus 1 s more. The tolerance of 1.5 / 60
    // is 0.025 s, one and a half steps of 1/60 s.
    EXPECT_NEAR(waitingAt - t0, 3.0, 1.5 / 60);
    EXPECT_FALSE(ai->isBusy);
}

TEST_F(GlimmerActionAITest, GroupOfFourIsRemovedGemByGemThenTheCycleWaitsAgain) {
    Start({{"AAAA", "BBCC"}}, {1000});
    ASSERT_TRUE(RunUntilWaiting());
    std::vector<AIEventManager::OnMatchingEventArgs> starts, completes;
    std::vector<double> completeTimes;
    auto s1 = hub->OnMatchingStart.Subscribe([&](AIEventManager*, const auto& e) { starts.push_back(e); });
    auto s2 = hub->OnMatchingComplete.Subscribe([&](AIEventManager*, const auto& e) {
        completes.push_back(e);
        completeTimes.push_back(Engine::Time::time);
    });
    MarkEmpties();
    Pop(1, 1);
    Step();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].matchingCount, 4);
    EXPECT_FLOAT_EQ(starts[0].matchingInterval, 0.1f);
    EXPECT_EQ(starts[0].matchGemGridPosition, board->GetGemGridPosition(1, 1));
    ASSERT_TRUE(RunUntilWaiting());
    // From (1,1) the search goes right through (2,1) and (3,1) to the end before it takes (0,1) on
    // the left.
    EXPECT_THAT(removed, ElementsAre("1,1", "2,1", "3,1", "0,1"));  // the tapped cell first, then search order
    ASSERT_EQ(removalTimes.size(), 4u);
    for (size_t i = 1; i < removalTimes.size(); ++i) EXPECT_NEAR(removalTimes[i] - removalTimes[i - 1], 0.1, 1.5 / 60);
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_EQ(completes[0].matchingCount, 4);
    EXPECT_EQ(completes[0].matchingInterval, 0.f);
    // The wait follows the last gem too: removals at 0, 0.1, 0.2 and 0.3 s, completion at 0.4 s.
    EXPECT_NEAR(completeTimes[0] - removalTimes[0], 0.4, 1.5 / 60);
    EXPECT_EQ(manager->GetScore(), 80);
    EXPECT_EQ(Board(), (std::vector<std::string>{"....", "BBCC"}));
}

// A pass that moves gems costs 0.2 s however far they go, and a pass that moves nothing costs no
// time. The after boards all keep a group of two or more; without one the cycle would go on to the
// bonus and not wait for a tap again.
TEST_F(GlimmerActionAITest, FallingWaitsOnlyForPassesThatMovedSomething) {
    struct Case {
        std::vector<std::string> rows;
        int x, y;
        std::vector<std::string> after;
        double fallingSeconds;
    } cases[] = {
        {{"AACC", "BBDD"}, 0, 1, {"..CC", "BBDD"}, 0.0},   // nothing to fall, no empty column
        {{"B.", "AC", "AC"}, 0, 0, {"..", ".C", "BC"}, 0.2},  // B falls two rows
        {{"AB", "AB"}, 0, 0, {"B.", "B."}, 0.2},              // column 1 slides into column 0
        {{"BAB", "AAB"}, 0, 0, {".B.", "BB."}, 0.4},          // a fall, then a slide
    };
    Start({{"AA"}}, {1000});
    double completeAt = 0;
    auto s = hub->OnMatchingComplete.Subscribe([&](AIEventManager*, const auto&) { completeAt = Engine::Time::time; });
    for (const auto& c : cases) {
        level = MakeLevel(c.rows);
        ai->StartGameMission(level.width, level.height,
                             [this](Corvane::GemGridSystem& g, int x, int y) { return level.CreateSpecificGemGridPosition(g, x, y); });
        ASSERT_TRUE(RunUntilWaiting());
        Pop(c.x, c.y);
        Step();
        ASSERT_TRUE(RunUntilWaiting()) << c.rows[0];
        // One frame is added to the falling time, so the first case expects about 0.017 s and the
        // last about 0.417 s.
        EXPECT_NEAR(Engine::Time::time - completeAt, c.fallingSeconds + 1.0 / 60, 1.5 / 60) << c.rows[0];
        EXPECT_EQ(Board(), c.after);
        ExpectConsistent();
    }
}

// The gems are listed column by column from the bottom. With nine gems the sixth is (1,2), so
// removal runs back from there to (0,0) and the three in column 2 go together. With three gems all
// go singly and the bulk count is 0.
TEST_F(GlimmerActionAITest, BonusRemovesTheSixthToTheFirstSinglyThenTheRestAtOnce) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<std::string> singles;
        int bulk;
    } cases[] = {
        {{"ABC", "BCA", "CAB"}, {"1,2", "1,1", "1,0", "0,2", "0,1", "0,0"}, 3},
        {{"ABC"}, {"2,0", "1,0", "0,0"}, 0},
    };
    // The target stays out of reach, since a won level would load the next board before the
    // emptied one could be checked.
    Start({{"AA"}}, {1000000});
    for (const auto& c : cases) {
        level = MakeLevel(c.rows);
        ai->StartGameMission(level.width, level.height,
                             [this](Corvane::GemGridSystem& g, int x, int y) { return level.CreateSpecificGemGridPosition(g, x, y); });
        ASSERT_TRUE(RunUntilWaiting());
        removed.clear();
        bulks.clear();
        int scoreBefore = manager->GetScore();
        int count = static_cast<int>(c.singles.size()) + c.bulk;
        std::vector<int> bonusStart, bonusComplete;
        std::vector<double> at;
        auto s1 = ai->OnBounusStart.Subscribe([&](AI*, const AI::OnBounusEventArgs& e) {
            bonusStart.push_back(e.bounusCount);
            EXPECT_FLOAT_EQ(e.bounusInterval, 0.1f);
            // A fatal assertion leaves only this handler, so on null the time below is not stored
            // and the size check on at ends the test.
            ASSERT_NE(e.bounusGemGridList, nullptr);
            EXPECT_EQ(static_cast<int>(e.bounusGemGridList->size()), count);
            at.push_back(Engine::Time::time);
        });
        auto s2 = AI::OnBounusComplete.Subscribe([&](const AI::OnBounusEventArgs& e) {
            bonusComplete.push_back(e.bounusCount);
            at.push_back(Engine::Time::time);
        });
        int levelEnds = 0;
        State stateAtEnd = State::Busy;
        auto s3 = ai->OnLevelEnd.Subscribe([&](AI*, const auto&) {
            ++levelEnds;
            stateAtEnd = ai->state;
            at.push_back(Engine::Time::time);
        });
        MarkEmpties();
        double t0 = Engine::Time::time;
        ai->SetGemFalling();  // as after a removal: the board has no group left
        // Long enough for the whole run: 1 s delay, 0.6 s for six singles and 1 s before the level
        // end, 2.6 s in all.
        StepSeconds(4);
        EXPECT_EQ(removed, c.singles);
        EXPECT_EQ(bulks, (std::vector<int>{c.bulk}));
        EXPECT_EQ(bonusStart, (std::vector<int>{count}));
        EXPECT_EQ(bonusComplete, (std::vector<int>{count}));
        ASSERT_EQ(at.size(), 3u);
        EXPECT_NEAR(at[0] - t0, 1.0 + 1.0 / 60, 1.5 / 60);           // the delay before the bonus
        EXPECT_NEAR(at[1] - at[0], 0.1 * c.singles.size(), 1.5 / 60);  // singles 0.1 s apart
        EXPECT_NEAR(at[2] - at[1], 1.0, 1.5 / 60);
        EXPECT_EQ(levelEnds, 1);
        EXPECT_EQ(stateAtEnd, State::GameOver);
        EXPECT_EQ(manager->GetScore() - scoreBefore, count * 5);
        EXPECT_EQ(Board(), std::vector<std::string>(c.rows.size(), std::string(c.rows[0].size(), '.')));
    }
}

// With no gems the bonus still starts and reports a bulk of 0, but the 1 s delay before it is
// skipped. What remains is the 1 s before the level end plus a frame.
TEST_F(GlimmerActionAITest, EmptyBoardEndsTheLevelWithoutTheFirstWait) {
    Start({{".."}}, {1000000});
    ASSERT_TRUE(RunUntilWaiting());
    std::vector<int> counts;
    double t0 = Engine::Time::time, endAt = 0;
    auto s1 = ai->OnBounusStart.Subscribe([&](AI*, const auto& e) { counts.push_back(e.bounusCount); });
    auto s2 = ai->OnLevelEnd.Subscribe([&](AI*, const auto&) { endAt = Engine::Time::time; });
    ai->SetGemFalling();
    StepSeconds(2);
    EXPECT_EQ(counts, (std::vector<int>{0}));
    EXPECT_EQ(bulks, (std::vector<int>{0}));
    EXPECT_NEAR(endAt - t0, 1.0 + 1.0 / 60, 1.5 / 60);
    EXPECT_EQ(overs.size(), 1u);  // 0 points: the target is missed
}

TEST_F(GlimmerActionAITest, StartingANewLevelAbandonsARunningBonus) {
    Start({{"ABC", "BCA", "CAB"}}, {1000000});
    ASSERT_TRUE(RunUntilWaiting());
    ai->SetGemFalling();
    // The singles run from about 1.02 s to 1.62 s after SetGemFalling, so the restart lands among
    // them.
    StepSeconds(1.25f);  // inside the single removals
    ASSERT_FALSE(removed.empty());
    int completes = 0;
    auto s = AI::OnBounusComplete.Subscribe([&](const auto&) { ++completes; });
    manager->RestartGame();
    // Long enough for both outcomes: a surviving bonus would have completed within the next half
    // second, and the new level needs 3 s to reach the waiting state.
    StepSeconds(3);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(ai->state, State::WaitingForUser);
    EXPECT_EQ(Board(), (std::vector<std::string>{"ABC", "BCA", "CAB"}));
}

}  // namespace

namespace {

class GlimmerTapTest : public Testing::ClassicFixture {
protected:
    int matchings = 0;
    Engine::Subscription matchSub;
    void Begin(const std::vector<std::string>& rows) {
        Start({rows}, {100000});
        matchSub = hub->OnMatchingStart.Subscribe([this](Corvane::AIEventManager*, const auto&) { ++matchings; });
    }
};

// The four A cells at the top left join by their sides. The A at (2,0) touches (1,1) only at a
// corner and stays.
TEST_F(GlimmerTapTest, TapOnAGroupScoresNSquaredTimesFive) {
    Begin({"AAB", "AAB", "BBA"});
    ASSERT_TRUE(RunUntilWaiting());
    TapCell(1, 1);
    EXPECT_EQ(matchings, 1);
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(manager->GetScore(), 4 * 4 * 5);
    EXPECT_EQ(Board(), (std::vector<std::string>{"..B", "..B", "BBA"}));
}

TEST_F(GlimmerTapTest, TapsThatChangeNothing) {
    Begin({"AAB", "AAB", "BBA"});
    // During the stage information and the fly-in: ignored, and not kept for later.
    TapCell(0, 0);
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(matchings, 0);
    auto before = Board();
    TapCell(2, 0);                      // a single gem
    TapCell(5, 1);                      // right of the board
    TapCell(0, -1);                     // below it
    TapScreen({-50, -50});              // off the screen
    EXPECT_EQ(ai->state, State::WaitingForUser);
    EXPECT_EQ(matchings, 0);
    EXPECT_EQ(Board(), before);

    // A button over the board catches the tap.
    auto* canvasObject = world().CreateObject("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    auto* cover = world().CreateObject("Cover", &canvasObject->transform);
    cover->AddComponent<Engine::RectTransform>()->Stretch();
    cover->AddComponent<Engine::UI::Image>();
    TapCell(0, 0);
    EXPECT_EQ(matchings, 0);
    cover->SetActive(false);

    // A tap during the removal routine is dropped too.
    TapCell(0, 0);
    ASSERT_EQ(matchings, 1);
    TapCell(2, 2);  // the B group on the top right, still there while A is being removed
    ASSERT_TRUE(RunUntilWaiting());
    Step(30);
    EXPECT_EQ(matchings, 1);
    EXPECT_EQ(manager->GetScore(), 20);  // the B pair at the bottom left only
}

}  // namespace

namespace {

// A prop that removes the tapped gem and reports when a test says so.
class FakeProp : public Corvane::BasePropsAction {
public:
    int uses = 0;
    // Keeps the callback through ActionStart and does not call it, so the prop stays in progress
    // until the test calls ActionComplete.
    void Interact(Corvane::BaseLevelGrid* grid, int x, int y, std::function<void()> onComplete) override {
        ++uses;
        ActionStart(grid, std::move(onComplete), true);
        grid->DestoryGemGridPosition(grid->GetGemGridPosition(x, y));
    }
    void GemInteract(Corvane::BaseLevelGrid*, int, int, std::function<void()>) override {}
    std::vector<Corvane::GemGridPosition*> GetPropsAreaGridPositionList(int x, int y) override {
        return {levelGrid->GetGemGridPosition(x, y)};
    }
};

class GlimmerPropTest : public Testing::ClassicFixture {
protected:
    void Begin() {
        Start({{"AAB", "AAB", "BBA"}}, {100000});
        auto* holder = world().CreateObject("Props");
        prop = holder->AddComponent<FakeProp>();
        props = holder->AddComponent<Corvane::PropsActionManager>();
        ai->propsActionManager = props;
        ASSERT_TRUE(RunUntilWaiting());
    }
    FakeProp* prop = nullptr;
    Corvane::PropsActionManager* props = nullptr;
};

// The rejected tap is used up by the deselection and starts no match. The tap on (0,0) then hits
// the B pair at the bottom.
TEST_F(GlimmerPropTest, RejectedCellDeselectsAndTheNextTapIsOrdinary) {
    Begin();
    ai->SetPropsAction(prop);
    ASSERT_TRUE(props->HasSelectAction());
    TapCell(7, 7);  // off the board: the prop cannot act there
    EXPECT_FALSE(props->HasSelectAction());
    EXPECT_EQ(prop->uses, 0);
    EXPECT_EQ(ai->state, State::WaitingForUser);
    TapCell(0, 0);
    EXPECT_EQ(ai->state, State::Matching);
}

TEST_F(GlimmerPropTest, AcceptedCellRunsThePropThenFalls) {
    Begin();
    ai->state = State::Busy;
    ai->SetPropsAction(prop);  // only accepted while waiting for a tap
    EXPECT_FALSE(props->HasSelectAction());
    ai->state = State::WaitingForUser;
    ai->SetPropsAction(prop);
    TapCell(2, 0);  // a single gem: props may act where a group could not
    EXPECT_EQ(prop->uses, 1);
    // Still Busy, because the prop has not reported yet; ActionComplete moves the cycle on to
    // Falling in the same call.
    EXPECT_EQ(ai->state, State::Busy);
    prop->ActionComplete();
    EXPECT_FALSE(props->HasSelectAction());
    EXPECT_EQ(ai->state, State::Falling);
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(Board(), (std::vector<std::string>{"AA.", "AAB", "BBB"}));
}

}  // namespace
