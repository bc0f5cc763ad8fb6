/*
 * Checks scoring, stage advance, best score and the end of a running game. Removed gems are
 * reported through the event hub at 10 points each; reaching the stage target raises the level and
 * sets the stage score back to 0, while the total keeps all points. A level end raised on the turn
 * cycle starts a fade to grey, after which a game-over event carries score, level and best score.
 * Score changes are logged below, level-ups and game-overs in lists kept by the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/PreferenceStore.h"
#include "timerush/TimeRushFixture.h"
#include "timerush/TimeRushRepository.h"

namespace {

using Corvane::AIEventManager;
using ::testing::ElementsAre;

class TimeRushManagerTest : public Testing::TimeRushFixture {
protected:
    void SetUp() override {
        TimeRushFixture::SetUp();
        Create();
        scoreSub = manager->OnScoreChanged.Subscribe([this](auto*, const auto& e) { scores.push_back(e.newScore); });
        Step();
    }
    void Remove(int gems) { hub->TriggerMatchingComplete(nullptr, gems); }
    // Ends the game as the turn cycle does at the overflow limit.
    void EndGame() { ai->OnLevelEnd.Raise(ai, {}); }

    std::vector<int> scores;
    Engine::Subscription scoreSub;
};

TEST_F(TimeRushManagerTest, StageOneEndsAtExactlyOneHundredPoints) {
    Remove(4);
    Remove(6);
    // The event reports 100 before the advance sets the stage score back to 0.
    EXPECT_THAT(scores, ElementsAre(40, 100));
    EXPECT_EQ(manager->level, 2);
    EXPECT_EQ(manager->score, 0);
    EXPECT_EQ(manager->lastStageScore, 100);
    EXPECT_EQ(mission->GetTargetScore(), 300);
    ASSERT_EQ(levelUps.size(), 1u);
    EXPECT_EQ(levelUps[0].score, 100);
    EXPECT_EQ(levelUps[0].level, 2);
    EXPECT_EQ(levelUps[0].targetScore, 300);
    EXPECT_FLOAT_EQ(growup->addGemGridTimeMax, 0.4f);
}

TEST_F(TimeRushManagerTest, ABigRemovalAdvancesOneStageAndKeepsTheExcessInTheTotalOnly) {
    // 90 and then 120 points: the target of 100 is passed by 110, which count towards the total of
    // 210 but not towards stage 2.
    Remove(9);
    hub->TriggerPropsDestoryComplete(nullptr, 12);  // props score alike: 10 per gem
    EXPECT_EQ(manager->level, 2);
    EXPECT_EQ(manager->score, 0);
    EXPECT_EQ(manager->GetTotalScore(), 210);
    EXPECT_EQ(manager->GetNormalizedStageScore(), 0);
    Remove(30);
    EXPECT_EQ(manager->level, 3);
    EXPECT_EQ(manager->GetTotalScore(), 510);
    EXPECT_EQ(mission->GetTargetScore(), 500);
}

TEST_F(TimeRushManagerTest, GameOverFadesToGreyOverHalfASecondThenAnnounces) {
    Remove(5);
    EndGame();
    std::vector<float> steps;
    int frames = 0;
    while (overs.empty() && frames < 60) {
        EXPECT_TRUE(volume->activeSelf());
        // Read before the step, so the first entry is what the level end itself did.
        steps.push_back(saturation->saturation);
        Step();
        ++frames;
    }
    ASSERT_EQ(overs.size(), 1u);
    // The first step runs in the frame of the level end; 30 steps of 1/60 s reach -100.
    EXPECT_EQ(frames, 30);
    EXPECT_NEAR(steps[0], -100.f / 30, 0.01f);
    EXPECT_FLOAT_EQ(saturation->saturation, -100);
    EXPECT_FALSE(volume->activeSelf()) << "colours return under the dialog";
    EXPECT_EQ(overs[0].score, 50);
    EXPECT_TRUE(overs[0].isBestScore);
    EXPECT_EQ(overs[0].bestScore, 50);
    EXPECT_EQ(Corvane::TimeRushRepository::Instance().GetBestScore(), 50);
}

TEST_F(TimeRushManagerTest, WithoutAFadeTimeGameOverComesInTheSameFrame) {
    manager->gameOverAnimationDelayTime = 0;
    EndGame();
    // No step is taken: the announcement has to come from inside the level end.
    EXPECT_EQ(overs.size(), 1u);
    EXPECT_FALSE(volume->activeSelf());
}

// 480 points stay below a stored 500, a score of 0 is no record even though it equals the stored
// 0, and 90 beats 50.
TEST_F(TimeRushManagerTest, BestScoreCases) {
    struct Case {
        int stored;
        int removed;
        bool isBest;
        int best;
    } cases[] = {{500, 48, false, 500}, {0, 0, false, 0}, {50, 9, true, 90}};
    for (const Case& c : cases) {
        // Stored before NewGame, so that the game begins with it as the record to beat.
        Corvane::TimeRushRepository::Instance().SetBestScore(c.stored);
        manager->NewGame();
        overs.clear();
        Remove(c.removed);
        manager->gameOverAnimationDelayTime = 0;
        EndGame();
        ASSERT_EQ(overs.size(), 1u) << c.stored;
        EXPECT_EQ(overs[0].isBestScore, c.isBest) << c.stored;
        EXPECT_EQ(overs[0].bestScore, c.best) << c.stored;
        EXPECT_EQ(Corvane::TimeRushRepository::Instance().GetBestScore(), c.best);
    }
}

// The store already holds 100 when the game ends with 100, so comparing these two alone would miss
// the record; what counts is the best from before this game.
TEST_F(TimeRushManagerTest, ABestStoredAtAStageAdvanceOfThisGameIsANewBestAtGameOver) {
    Remove(10);  // stage advance at 100 stores it
    EXPECT_EQ(Corvane::TimeRushRepository::Instance().GetBestScore(), 100);
    manager->gameOverAnimationDelayTime = 0;
    EndGame();
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_TRUE(overs[0].isBestScore) << "the record was set in this game";
    EXPECT_EQ(overs[0].bestScore, 100);
    EXPECT_EQ(overs[0].level, 2);

    // The next game neither beats it nor inherits the badge.
    manager->NewGame();
    overs.clear();
    Remove(5);
    EndGame();
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_FALSE(overs[0].isBestScore);
    EXPECT_EQ(overs[0].bestScore, 100);
}

// Raises the turn cycle's level end from inside a frame's update, as the push routine does.
class LevelEndInUpdate : public Engine::Component {
public:
    Corvane::TimeRushActionAI* ai = nullptr;
    bool fire = false;
    void Update() override {
        if (!fire) return;
        // Cleared before the raise, so the end is raised once per request.
        fire = false;
        ai->OnLevelEnd.Raise(ai, {});
    }
};

// Raised inside an update, the end comes before the rest of that frame has run, and the fade must
// not take a second step in the same frame.
TEST_F(TimeRushManagerTest, TheFadeTakesOneStepAFrameWhenTheEndComesInAFrame) {
    auto* ender = world().CreateObject("Ender")->AddComponent<LevelEndInUpdate>();
    ender->ai = ai;
    ender->fire = true;
    Step();
    std::vector<float> steps{saturation->saturation};
    while (overs.empty() && steps.size() < 60) {
        Step();
        steps.push_back(saturation->saturation);
    }
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_NEAR(steps[0], -100.f / 30, 0.01f) << "one step in the frame of the level end";
    // The last entry is left out: it belongs to the frame that announces, which adds no fade step.
    // 30 fade steps plus that frame make 31 entries.
    for (size_t i = 1; i + 1 < steps.size(); ++i) EXPECT_NEAR(steps[i] - steps[i - 1], -100.f / 30, 0.01f) << i;
    EXPECT_EQ(steps.size(), 31u) << "30 frames of fade, game over in the frame after";
}

TEST_F(TimeRushManagerTest, RestartDuringTheFadeStartsCleanAndNeverAnnounces) {
    Remove(3);
    EndGame();
    Step(10);
    manager->RestartGame();
    EXPECT_FALSE(volume->activeSelf());
    // 60 frames are twice the whole fade, so one that had survived the restart would have
    // announced by now.
    Step(60);
    EXPECT_TRUE(overs.empty());
    EXPECT_EQ(manager->level, 1);
    EXPECT_EQ(manager->GetTotalScore(), 0);
    EXPECT_EQ(ai->state, State::WaitingForUser);
}

}  // namespace
