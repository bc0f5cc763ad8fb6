/*
 * Builds the gem board without its full scene and checks the grid, the visuals and the camera fit.
 * The asset database is loaded before each test, because the levels and their gems come from it. A
 * board is first created, then started at a level, and only after some simulated time are its
 * visuals compared with the grid cells they stand for.
 */
#include <gtest/gtest.h>

#include "content/AssetDatabase.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "scenes/GemBoardBuilder.h"
#include "support/WorldFixture.h"
#include "visual/GemGridVisual.h"

namespace {

class GemBoardBuilder : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        auto error = Corvane::AssetDatabase::Instance().Load(GLIMMER_SOURCE_ASSETS);
        ASSERT_FALSE(error) << *error;
    }
};

TEST_F(GemBoardBuilder, LevelOneFliesInAndSettlesOnItsCells) {
    Corvane::GemBoard board = Corvane::CreateGemBoard();
    Corvane::StartGemBoardLevel(board, 1);
    // Levels count from 1 and the array from 0, so level 1 is entry 0.
    EXPECT_EQ(board.mission->GetTargetScore(), Corvane::AssetDatabase::Instance().ClassicLevels()[0]->targetScore);
    // Long enough for the fly-in to end; sooner, visuals could still be moving towards their
    // cells.
    StepSeconds(1.5f);
    const auto cells = board.levelGrid->GetNonEmptyGemGridPositionList();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(board.glimmerVisual->gemGridVisualMap.size(), cells.size());
    for (auto* cell : cells) {
        auto* visual = board.glimmerVisual->GetGemGridVisual(cell->GetGemGrid().get());
        ASSERT_NE(visual, nullptr);
        EXPECT_EQ(visual->transform().position(), cell->GetWorldPosition());
        EXPECT_EQ(visual->spriteRenderer->sprite, cell->GetGemGrid()->GetGem()->sprite);
        EXPECT_FALSE(visual->isMoving);
    }
}

TEST_F(GemBoardBuilder, LevelsAfterTheHandMadeOnesAreRandom) {
    Corvane::GemBoard board = Corvane::CreateGemBoard();
    const int handMade = static_cast<int>(board.mission->levelSOArray.size());
    // One past the last hand-made level. With false as the last argument the grid is filled, but
    // no visuals are made for it.
    Corvane::StartGemBoardLevel(board, handMade + 1, false);
    EXPECT_EQ(board.mission->levelSO, board.mission->randomLevelSO);
    EXPECT_EQ(board.levelGrid->GetNonEmptyGemGridPositionList().size(),
              static_cast<size_t>(board.mission->GetWidth() * board.mission->GetHeight()));
    EXPECT_TRUE(board.glimmerVisual->gemGridVisualMap.empty());
}

TEST_F(GemBoardBuilder, CameraFitLetsTheBoardFillTheScreenWidth) {
    // The fit is made for the design screen; AutoResolutionCamera adapts it to other shapes.
    for (auto [w, h] : {std::pair{375, 812}, {750, 1624}, {600, 800}}) {
        Engine::Screen::width = w;
        Engine::Screen::height = h;
        auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
        Corvane::FitCameraToBoardWidth(*camera, 10, 4, 1);
        // Ten cells of 4 plus a margin of 1 on both sides make 42 units, half of which is 21. The
        // height follows from the 375x812 shape, about 45.47, whatever the window size.
        EXPECT_NEAR(camera->orthographicSize, 21.f * 812 / 375, 0.01) << w << "x" << h;
        // Cross-multiplying compares the shapes without division: 750x1624 matches, 600x800 does
        // not.
        if (w * 812 == h * 375) {
            EXPECT_NEAR(camera->ViewRect().width, 42, 0.01) << w << "x" << h;
        }
        Engine::Destroy(camera->gameObject());
        Step();
    }
    // The screen size is global and would otherwise carry over into later tests.
    Engine::Screen::Reset();
}

}  // namespace
