/*
 * Runs the time-rush scene headless and checks growth, pushes, freezing, pausing, stage changes
 * and game over as they affect each other. SetUp loads the scene and finds its main objects; the
 * tests then let time pass with StepSeconds or RunPushes and read the grid, the sprites and the
 * dialogs. Growth fills a row below the board, a full row is pushed up into it, and pushes against
 * a full board raise the overflow count until the game ends. Several tests plant gems by hand, and
 * then both the grid and its visual have to be told.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gem/AIEventManager.h"
#include "platform/core/Audio.h"
#include "platform/core/Renderer.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/StateDump.h"
#include "props/GemFrozenPropsAction.h"
#include "scenes/Scenes.h"
#include "services/Analytic.h"
#include "shell/PauseDialogUI.h"
#include "support/FakeAnalyticsSdk.h"
#include "support/PresentationFixture.h"
#include "timerush/FrozenMask.h"
#include "timerush/GrowupAI.h"
#include "timerush/LineVisual.h"
#include "timerush/TimeRushActionAI.h"
#include "timerush/TimeRushGridVisual.h"
#include "timerush/TimeRushManager.h"
#include "timerush/TimeRushMission.h"
#include "visual/GemGridVisual.h"
#include "visual/GlimmerVisual.h"

namespace {

using Corvane::AIEventManager;
using Corvane::TimeRushActionAI;
using Engine::GameObject;

// The real time-rush scene, headless.
class TimeRushGameSceneTest : public Testing::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::Audio::Set(std::make_unique<Engine::RecordingAudio>());
        Corvane::Analytic::ResetForTests();
        sdk = Engine::AnalyticsSdk::Install<Testing::FakeAnalyticsSdk>();
        Corvane::Analytic::analyticsEnabled = true;
        Corvane::RegisterAllScenes();
        world().LoadSceneImmediate("TimeRushGameScene");
        ai = world().FindObjectOfType<TimeRushActionAI>();
        manager = world().FindObjectOfType<Corvane::TimeRushManager>();
        growup = world().FindObjectOfType<Corvane::GrowupAI>();
        Step();
    }
    // The world goes first, while the services its objects may use are still there. Audio,
    // analytics and the SDK are process-wide and are cleared after it, so that the next test
    // starts without them.
    void TearDown() override {
        PresentationFixture::TearDown();
        Engine::Audio::ResetForTests();
        Corvane::Analytic::ResetForTests();
        Engine::AnalyticsSdk::SetCurrent(nullptr);
    }
    // A missing object and a hidden one both give false, so a negative check accepts either.
    bool Shown(const char* name) {
        GameObject* o = world().Find(name);
        return o && o->activeInHierarchy();
    }
    // Runs until the growth row has been pushed `pushes` times more.
    void RunPushes(int pushes) {
        // The handler captures this by reference. The subscription is declared after it and so is
        // destroyed first.
        int seen = 0;
        auto sub = ai->GetLevelGrid()->OnMoveGridUpComplete.Subscribe([&](const auto&) { ++seen; });
        // Gives up after 3600 steps, a minute at 60 frames a second, and the assertion then
        // reports how many pushes came.
        for (int i = 0; i < 60 * 60 && seen < pushes; ++i) Step();
        ASSERT_EQ(seen, pushes);
    }
    // Sprites waiting on the growth row. The number rises as gems grow and drops to zero when a
    // push hands them to the board.
    size_t GrowthSprites() { return world().FindObjectsOfType<Corvane::GrowupGemGridVisual>().size(); }
    // Puts the frozen prop's gem at (x, y) and taps it through the turn cycle.
    void FreezeAt(int x, int y) {
        auto* frozen = world().FindObjectOfType<Corvane::GemFrozenPropsAction>();
        ASSERT_NE(frozen, nullptr);
        auto* grid = ai->GetLevelGrid();
        // One shared gem goes to both sides: the grid cell gets it for the rules, the visual for
        // its sprite. Both must be done before TryGemPropsAction, which looks for the prop in the
        // cell at (x, y).
        auto gem = std::make_shared<Corvane::GemGrid>(*grid->grid, frozen->gemSO, x, y);
        grid->GetGemGridPosition(x, y)->SetGemGrid(gem);
        grid->glimmerVisual->InsertGemGrid(gem, {});
        ASSERT_TRUE(ai->TryGemPropsAction(x, y));
    }

    Testing::FakeAnalyticsSdk* sdk = nullptr;
    TimeRushActionAI* ai = nullptr;
    Corvane::TimeRushManager* manager = nullptr;
    Corvane::GrowupAI* growup = nullptr;
};

TEST_F(TimeRushGameSceneTest, StartsStageOneOnTheEightByTenBoardWithTheHud) {
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ai->state, TimeRushActionAI::State::WaitingForUser);
    EXPECT_EQ(ai->GetLevelGrid()->gridWidth, 8);
    EXPECT_EQ(ai->GetLevelGrid()->gridHeight, 10);
    EXPECT_EQ(manager->level, 1);
    EXPECT_FLOAT_EQ(growup->addGemGridTimeMax, 0.5f);
    EXPECT_TRUE(growup->isActive);
    EXPECT_EQ(world().Find("StageLabel")->GetComponent<Engine::UI::Text>()->text, "STAGE 1");
    EXPECT_EQ(world().Find("BestLabel")->GetComponent<Engine::UI::Text>()->text, "BEST 0");
    EXPECT_FALSE(Shown("StageBanner"));
    EXPECT_FALSE(Shown("PauseDialog"));
    EXPECT_FALSE(Shown("GameOverDialog"));
}

TEST_F(TimeRushGameSceneTest, GrowthSpritesSitOnTheGrowthRowAndThePushHandsThemOver) {
    // With one gem every 0.5 s, gems arrive at 0.5, 1.0 and 1.5 s, so three are waiting at 1.6 s.
    StepSeconds(1.6f);
    ASSERT_EQ(GrowthSprites(), 3u);
    auto* grid = ai->GetLevelGrid();
    for (auto* sprite : world().FindObjectsOfType<Corvane::GrowupGemGridVisual>()) {
        EXPECT_NEAR(sprite->transform().position().y, grid->growupGrid->GetOrigin().y, 1e-4f);
        EXPECT_TRUE(sprite->spriteRenderer->sprite) << "shows its kind";
    }
    RunPushes(1);
    EXPECT_EQ(GrowthSprites(), 0u);
}

TEST_F(TimeRushGameSceneTest, PauseStopsGrowthAndResumeRestartsIt) {
    ClickObject("PauseButton");
    EXPECT_TRUE(Shown("PauseDialog"));
    EXPECT_FALSE(growup->isActive);
    ClickObject("PauseResumeButton");
    EXPECT_FALSE(Shown("PauseDialog"));
    EXPECT_TRUE(growup->isActive);
}

TEST_F(TimeRushGameSceneTest, UnderThePauseNothingGrowsPushesOrEnds) {
    auto* dialog = world().FindObjectOfType<Corvane::PauseDialogUI>(true);
    // By the pause button and by the application going to the background, each just as a push
    // falls due with a board one push from overflowing.
    for (bool background : {false, true}) {
        auto* grid = ai->GetLevelGrid();
        // The board is 10 high, so this sets the count to 9. With the cells filled below, the next
        // push is the tenth and ends the game.
        ai->UpdateOverflowCount(grid->gridHeight - 1);
        for (int x = 0; x < grid->gridWidth; ++x)
            for (int y = 0; y < grid->gridHeight; ++y)
                if (grid->IsEmpty(x, y)) {
                    auto gem = std::make_shared<Corvane::GemGrid>(*grid->grid, manager->mission->GetGemList()[0], x, y);
                    grid->GetGemGridPosition(x, y)->SetGemGrid(gem);
                    grid->glimmerVisual->InsertGemGrid(gem, {});
                }
        // Stops in the very step that fills the growth row, which leaves the push due but not yet
        // made. That is the moment at which the pause has to hold it back.
        for (int i = 0; i < 60 * 10 && !grid->IsGrowupGridFull(); ++i) Step();
        ASSERT_TRUE(grid->IsGrowupGridFull());
        if (background) {
            dialog->ShowForBackground();
            Step();
        } else {
            ClickObject("PauseButton");
        }
        ASSERT_TRUE(dialog->IsShown());
        int pushes = 0;
        // Subscribed only once the dialog is up, so it counts pushes under the pause and after the
        // resume.
        auto sub = grid->OnMoveGridUpComplete.Subscribe([&](const auto&) { ++pushes; });
        // At 60 frames a second this is 50 s, a hundred times the growth interval, so a timer that
        // still ran would show.
        Step(3000);
        EXPECT_EQ(pushes, 0) << background;
        EXPECT_FALSE(manager->IsGameOver()) << background;
        EXPECT_FALSE(Shown("GameOverDialog")) << background;
        ClickObject("PauseResumeButton");
        StepSeconds(0.5f);
        EXPECT_EQ(pushes, 1) << background << ": the due push comes after the resume";
        EXPECT_TRUE(manager->IsGameOver()) << background;
        // Gives the game-over dialog time to appear, since its restart button is clicked next. The
        // restart also gives the second pass a fresh game.
        StepSeconds(1);
        ClickObject("GameOverRestartButton");
        Step();
    }
}

TEST_F(TimeRushGameSceneTest, AFrozenHoldOutlastsAPushThatComesDuringIt) {
    auto* grid = ai->GetLevelGrid();
    FreezeAt(0, 5);
    StepSeconds(0.6f);
    // Proves that the hold is running and that enough of it is left for the push and the wait
    // below.
    ASSERT_GT(growup->FrozenHoldLeft(), 4.f);
    // A full growth row pushes; the push does not bring growth back before the hold ends.
    while (!grid->IsGrowupGridFull()) grid->GrowupGemGrid(manager->mission->GetGemList()[0]);
    // The row was filled by direct calls because nothing grows by itself during the hold.
    RunPushes(1);
    // About 4.1 s after the tap plus the time of the push, still inside the hold. The 1.5 s that
    // follow pass its end with more than one growth interval of 0.5 s to spare.
    StepSeconds(3.5f);
    EXPECT_EQ(GrowthSprites(), 0u) << "nothing grows in the five seconds";
    StepSeconds(1.5f);
    EXPECT_GT(GrowthSprites(), 0u) << "growth is back after them";
}

TEST_F(TimeRushGameSceneTest, ANewGameStartsWithoutTheLastGamesFrostBannerOrStage) {
    FreezeAt(0, 5);
    StepSeconds(1);
    ASSERT_TRUE(Shown("FrozenSnow"));
    AIEventManager::Instance->TriggerMatchingComplete(nullptr, 10);  // to stage 2
    Step();
    ASSERT_TRUE(Shown("StageBanner"));
    ClickObject("PauseButton");
    ClickObject("PauseNewGameButton");
    EXPECT_EQ(world().FindObjectOfType<Corvane::PauseDialogUI>(true)->confirmText->text, "Abandon stage 2?")
        << "the stage being played";
    ClickObject("PauseConfirmButton");
    Step();
    ASSERT_EQ(manager->level, 1);
    // The old hold would still have seconds to run at this point, so a frost that survived the new
    // game would be visible.
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("FrozenSnow"));
    EXPECT_FALSE(Shown("StageBanner"));
    EXPECT_FALSE(Corvane::GemGridVisual::frozen);
    EXPECT_EQ(growup->FrozenHoldLeft(), 0);
    StepSeconds(1.2f);
    EXPECT_GT(GrowthSprites(), 0u) << "growth runs at once";
}

TEST_F(TimeRushGameSceneTest, GameOverGreysTheScreenThenRetryLeavesNothingOfTheOldGame) {
    auto* grid = ai->GetLevelGrid();
    // Fill the board so that pushes overflow at once.
    for (int x = 0; x < grid->gridWidth; ++x)
        for (int y = 0; y < grid->gridHeight; ++y)
            if (grid->IsEmpty(x, y)) {
                // Side neighbours differ by one in x + y, so two cells filled here never touch
                // with the same kind. The first three kinds repeat along the diagonals.
                auto gem = std::make_shared<Corvane::GemGrid>(*grid->grid, manager->mission->GetGemList()[static_cast<size_t>((x + y) % 3)], x, y);
                grid->GetGemGridPosition(x, y)->SetGemGrid(gem);
                grid->glimmerVisual->InsertGemGrid(gem, {});
            }
    // Nine pushes against the full board bring the count to 9 and show the warning line; the
    // tenth, below, ends the game.
    RunPushes(9);
    EXPECT_EQ(ai->overflowCount, 9);
    EXPECT_TRUE(Shown("OverflowLineSprite"));
    RunPushes(1);
    EXPECT_EQ(ai->state, TimeRushActionAI::State::GameOver);
    // Looks while the grey is still on screen. A second later the dialog is up and the effect
    // object has been removed.
    Step(15);
    auto* fx = world().FindObjectOfType<Engine::ColorAdjustments>();
    ASSERT_NE(fx, nullptr);
    EXPECT_LT(fx->saturation, -30);
    StepSeconds(1);
    EXPECT_TRUE(Shown("GameOverDialog"));
    EXPECT_EQ(Engine::CollectState()["gameOverReason"], "The board overflowed");
    EXPECT_EQ(world().FindObjectOfType<Engine::ColorAdjustments>(), nullptr) << "the grey is gone under the dialog";
    // Starts a freeze after the game has ended, so that the restart has a frost mask to clear as
    // well.
    AIEventManager::Instance->TriggerFrozenTime(5);
    StepSeconds(0.5f);
    ClickObject("GameOverRestartButton");
    Step(2);
    EXPECT_FALSE(Shown("GameOverDialog"));
    EXPECT_FALSE(Engine::CollectState().contains("gameOverReason"));
    EXPECT_EQ(ai->state, TimeRushActionAI::State::WaitingForUser);
    EXPECT_EQ(ai->overflowCount, 0);
    EXPECT_EQ(GrowthSprites(), 0u);
    EXPECT_FALSE(Shown("OverflowLineSprite"));
    EXPECT_FALSE(Shown("FrozenMaskSprite"));
    EXPECT_EQ(world().FindObjectOfType<Engine::ColorAdjustments>(), nullptr);
    // The mark sits on each gem, so every sprite left on the board is checked through its own gem.
    for (auto* visual : world().FindObjectsOfType<Corvane::GemGridVisual>())
        EXPECT_FALSE(visual->gemGrid->IsOverflow()) << "no pulsing mark survives";
    EXPECT_EQ(manager->level, 1);
    EXPECT_EQ(manager->GetTotalScore(), 0);
}

}  // namespace
