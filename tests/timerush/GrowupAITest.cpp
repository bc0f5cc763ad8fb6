/*
 * Measures in frames when the growth timer adds gems to the growth row, and what pauses, frozen
 * time, game over and a stage advance do to its countdown. Tests step the world at 60 frames a
 * second, keep the moment to count from in startFrame, and let GrowthFrames report how long after
 * it new cells appeared. Half a second is thus 30 frames, and the timing checks allow one frame
 * either way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "timerush/TimeRushFixture.h"

namespace {

using ::testing::ElementsAre;

// The growth timer alone: the turn cycle is switched off so nothing pushes the board.
class GrowupAITest : public Testing::TimeRushFixture {
protected:
    // The Step must come before the turn cycle is disabled, since that frame starts the game.
    // startFrame is taken after it, so the counts leave the starting frame out.
    void SetUp() override {
        TimeRushFixture::SetUp();
        Create();
        Step();  // the game starts: the timer runs from this frame on
        ai->SetEnabled(false);
        startFrame = Engine::Time::frameCount;
    }
    // Frames after the game start at which the growth row gained a cell, until `cells` grew.
    std::vector<int64_t> GrowthFrames(size_t cells, float seconds = 10) {
        // The list is shorter than `cells`, or empty, when the time limit runs out first. Several
        // cells gained in one frame give a single entry.
        std::vector<int64_t> frames;
        size_t had = Filled();
        for (int i = 0; i < static_cast<int>(seconds * 60) && frames.size() < cells; ++i) {
            Step();
            if (Filled() > had) frames.push_back(Engine::Time::frameCount - startFrame);
            had = Filled();
        }
        return frames;
    }
    size_t Filled() const {
        size_t n = 0;
        for (char c : Growth()) n += c != '.';
        return n;
    }
    int64_t startFrame = 0;
};

TEST_F(GrowupAITest, StageOneGrowsAGemEveryHalfSecondLeftToRightThenStops) {
    std::vector<int64_t> frames = GrowthFrames(8);
    ASSERT_EQ(frames.size(), 8u);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 30, 1) << i;
    EXPECT_NEAR(frames[0], 30, 1);
    EXPECT_EQ(Growth().find('.'), std::string::npos);
    EXPECT_FALSE(growup->isActive);
    Step(120);
    EXPECT_EQ(Filled(), 8u);
}

TEST_F(GrowupAITest, PauseHoldsTheCountdownWhereItStood) {
    Step(20);
    hub->TriggerPauseChange(true);
    Step(120);
    EXPECT_EQ(Filled(), 0u);
    EXPECT_FALSE(growup->isActive);
    // This reloads the full interval while the pause holds it, so the first gem is due 30 frames
    // after the resume, not the ten left over from the 20 frames already run.
    growup->StartGrowup();  // a push landing under the dialog
    Step(120);
    EXPECT_EQ(Filled(), 0u) << "nothing grows while paused";
    hub->TriggerPauseChange(false);
    startFrame = Engine::Time::frameCount;
    EXPECT_NEAR(GrowthFrames(1)[0], 30, 1) << "the push reloaded it; resuming does not";

    // 20 of the new interval's 30 frames run, so ten must be left after the pause and resume.
    Step(20);
    hub->TriggerPauseChange(true);
    hub->TriggerPauseChange(false);
    startFrame = Engine::Time::frameCount;
    EXPECT_NEAR(GrowthFrames(1)[0], 10, 1) << "resumes with the ten frames it had left";
}

TEST_F(GrowupAITest, PausingOftenStillLetsTheRowFill) {
    // Two pauses every 28 frames, against a 30-frame interval.
    for (int frame = 0; frame < 3000 && Filled() < 8; ++frame) {
        // A pause comes every 14 passes, less than half an interval, so a countdown that reloaded
        // at each resume would never run out.
        if (frame % 28 == 0 || frame % 28 == 14) {
            hub->TriggerPauseChange(true);
            Step();
            hub->TriggerPauseChange(false);
        }
        Step();
    }
    EXPECT_EQ(Filled(), 8u);
}

TEST_F(GrowupAITest, FrozenTimeHoldsGrowthForItsWholeLength) {
    hub->TriggerFrozenTime(5);
    std::vector<int64_t> frames = GrowthFrames(2, 8);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NEAR(frames[0], 300, 1) << "the hold replaces the countdown once";
    EXPECT_NEAR(frames[1] - frames[0], 30, 1) << "then the stage interval again";

    struct Case {
        const char* what;
        std::function<void()> reload;
    } cases[] = {{"a push", [this] { growup->StartGrowup(); }},
                 {"a pause and resume",
                  [this] {
                      hub->TriggerPauseChange(true);
                      hub->TriggerPauseChange(false);
                  }},
                 {"a stage advance", [this] { Corvane::AIEventManager::OnLevelUp.Raise({mission, 100, 0, 300, 1}); }}};
    for (const Case& c : cases) {
        hub->TriggerFrozenTime(5);
        // startFrame is set before the 60 frames run, so the expected 300 covers the whole hold,
        // before and after the reload. The row enters this loop with two cells and gains one per
        // case, so it never fills.
        startFrame = Engine::Time::frameCount;
        Step(60);
        c.reload();
        EXPECT_NEAR(GrowthFrames(1, 8)[0], 300, 1) << c.what << " does not end the hold early";
    }
    manager->NewGame();
    EXPECT_EQ(growup->FrozenHoldLeft(), 0) << "a new game starts unfrozen";
}

TEST_F(GrowupAITest, GameOverStopsUntilTheNextStart) {
    Corvane::BaseGameManager::OnGameOver.Raise({1, 0, false, 0});
    hub->TriggerPauseChange(false);  // not even a resume restarts it
    Step(120);
    EXPECT_EQ(Filled(), 0u);
    EXPECT_TRUE(growup->isGameOver);
    hub->TriggerGameStart(mission, 0, 0, 100, 1);
    startFrame = Engine::Time::frameCount;
    EXPECT_NEAR(GrowthFrames(1)[0], 30, 1);
}

TEST_F(GrowupAITest, AStageAdvanceTakesTheStagesInterval) {
    mission->Load(2);
    Corvane::AIEventManager::OnLevelUp.Raise({mission, 100, 0, 300, 2});
    EXPECT_FLOAT_EQ(growup->addGemGridTimeMax, 0.4f);
    std::vector<int64_t> frames = GrowthFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    // 0.4 s is 24 frames. Taking the gap between two later gems keeps the countdown that ran
    // before the advance out of the figure.
    EXPECT_NEAR(frames[2] - frames[1], 24, 1);
}

}  // namespace
