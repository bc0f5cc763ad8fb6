/*
 * Drives the pause menu on a running block game and checks when it may open, what opening saves
 * and what the board does meanwhile. StartWithPause wires the menu to the fixture's manager and
 * input, so a test can call Show, Resume or Restart and read the effect on the shared game state.
 * SetUpLastMove prepares a board that one more placement ends, for the tests in which the game is
 * over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "block/BlockGameFixture.h"
#include "block/PauseMenu.h"

namespace {

using Engine::TouchPhase;

class PauseMenuTest : public Testing::BlockGameFixture {
protected:
    // The menu gets its panel, manager and input before the first Step, so they are in place when
    // the scene starts.
    void StartWithPause() {
        Build();
        panel = Engine::GameObject::Create("PausePanel");
        pause = Engine::GameObject::Create("Pause")->AddComponentWith<Corvane::PauseMenu>([&](Corvane::PauseMenu& p) {
            p.pausePanel = panel;
            p.gameManager = manager;
            p.inputController = input;
        });
        Step();
    }
    bool Saved() const { return std::filesystem::exists(dataDir / "normal" / "blocks.csv"); }
    // Game over on the next placement: a single cell in the one free corner leaves a 2 × 2
    // square and nowhere to put it.
    void SetUpLastMove() {
        SetTray({{0, 0}, {14, 0}});
        // Filling one colour of a chessboard, 4 cells per line, leaves gaps that touch only at
        // corners. Once (0,0) is taken too, no line is full and nothing clears.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if ((r + c) % 2 == 0 && !(r == 0 && c == 0)) Fill(r, c);
    }

    Engine::GameObject* panel = nullptr;
    Corvane::PauseMenu* pause = nullptr;
};

TEST_F(PauseMenuTest, PausingSavesAndHoldsTheBoardUntilResumed) {
    StartWithPause();
    EXPECT_FALSE(panel->activeSelf());
    DragTo(manager->CurrentBlocks()[0], 0, 0);
    ASSERT_EQ(manager->Step, 1);
    // Placing a piece writes no file, so the save found below comes from Show.
    ASSERT_FALSE(Saved());

    ASSERT_TRUE(pause->Show());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(Saved());
    EXPECT_EQ(Engine::PreferenceStore::GetInt("pauseStep"), 1);
    // Read the list again: the placed piece has left it.
    Corvane::Block* piece = manager->CurrentBlocks()[0];
    const Engine::Vector3 rest = piece->transform().position();
    DragTo(piece, 4, 4);
    EXPECT_EQ(piece->transform().position(), rest) << "the board takes no input while paused";
    EXPECT_EQ(manager->Step, 1);

    pause->Resume();
    EXPECT_FALSE(panel->activeSelf());
    DragTo(piece, 4, 4);
    EXPECT_EQ(manager->Step, 2);
}

TEST_F(PauseMenuTest, BackKeyOpensAndClosesIt) {
    StartWithPause();
    Queue([] { Engine::Input::PressKey(Engine::KeyCode::Escape); });
    Step();
    EXPECT_TRUE(pause->IsShown());
    Queue([] { Engine::Input::PressKey(Engine::KeyCode::Back); });
    Step();
    EXPECT_FALSE(pause->IsShown());
}

TEST_F(PauseMenuTest, RefusedWhileAPieceIsHeldAndAfterTheGameIsOver) {
    StartWithPause();
    // The last argument keeps the touch down, so the piece is still held when Show is tried.
    DragTo(manager->CurrentBlocks()[0], 3, 3, false);
    ASSERT_NE(input->DraggingBlock, nullptr);
    EXPECT_FALSE(pause->Show());
    Touch(TouchPhase::Ended, input->DraggingBlock->transform().position());
    Step();

    SetUpLastMove();
    DragTo(manager->CurrentBlocks()[0], 0, 0);
    ASSERT_TRUE(manager->IsGameOver);
    // Removes earlier saves, so the last check speaks only for the refused Show.
    std::filesystem::remove_all(dataDir / "normal");
    EXPECT_FALSE(pause->Show());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(Saved());
}

TEST_F(PauseMenuTest, RestartFromThePauseStartsAFreshGame) {
    StartWithPause();
    Fill(2, 2);
    manager->SetScore(60);
    manager->Step = 4;
    ASSERT_TRUE(pause->Show());
    pause->Restart();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(manager->Score(), 0);
    EXPECT_EQ(manager->Step, 0);
    EXPECT_EQ(board->FilledCount(), 0);
    EXPECT_EQ(manager->CurrentBlocks().size(), 3u);
    EXPECT_FALSE(input->IsPaused);
}

TEST_F(PauseMenuTest, EndPanelWaitsUntilTheLastMoveHasBeenSeen) {
    StartWithPause();
    menu->showDelay = 0.5f;
    SetUpLastMove();
    DragTo(manager->CurrentBlocks()[0], 0, 0);
    ASSERT_TRUE(manager->IsGameOver);
    EXPECT_FALSE(menu->menuPanel->activeSelf());
    // 0.4 s is short of the 0.5 s delay; 0.4 + 0.2 = 0.6 s is past it.
    StepSeconds(0.4f);
    EXPECT_FALSE(menu->menuPanel->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(menu->menuPanel->activeSelf());

    menu->OnRestartGameClick();
    SetUpLastMove();
    DragTo(manager->CurrentBlocks()[0], 0, 0);
    ASSERT_TRUE(manager->IsGameOver);
    EXPECT_FALSE(menu->menuPanel->activeSelf()) << "the wait starts again for the next game";
}

}  // namespace
