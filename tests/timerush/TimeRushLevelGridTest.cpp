/*
 * Checks the level grid with its growth row: filling that row, pushing it into the board, overflow
 * marks, geometry and the hand-over of sprites. With the game's own drivers switched off, the
 * board changes when a test changes it. A push case draws a board, fills the growth row, calls
 * MoveGridUp and compares the new drawing and the recorded push event with what it expects.
 * Drawings list the top row first, so the last string is row 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "timerush/TimeRushFixture.h"
#include "visual/GemGridVisual.h"

namespace {

using Corvane::TimeRushLevelGrid;
using ::testing::ElementsAre;

class TimeRushLevelGridTest : public Testing::TimeRushFixture {
protected:
    // A board of the given drawing with an empty growth row; no game is started.
    void Board(const std::vector<std::string>& rows, bool withVisuals = false) {
        Create({}, {}, withVisuals);
        manager->SetEnabled(false);  // no game: these tests drive the board alone
        ai->SetEnabled(false);
        growup->SetEnabled(false);
        Build(rows);
        pushSub = rush->OnMoveGridUpComplete.Subscribe([this](const TimeRushLevelGrid::OnMoveGridUpCompleteEventArgs& e) {
            // The arguments are copied, which also keeps a pushed-out gem alive for later checks.
            pushes.push_back(e);
        });
    }
    void Build(const std::vector<std::string>& rows) {
        // The drawing is stored in the fixture first, because the callback below reads its cells
        // from there; calling Build again replaces it together with the board.
        level = MakeLevel(rows);
        rush->CreateLevelGrid(level.width, level.height,
                              [this](Corvane::GemGridSystem& g, int x, int y) { return level.CreateSpecificGemGridPosition(g, x, y); });
    }
    std::vector<TimeRushLevelGrid::OnMoveGridUpCompleteEventArgs> pushes;
    Engine::Subscription pushSub;
};

TEST_F(TimeRushLevelGridTest, PushOfAnEmptyBoardMovesTheGrowthRowIntoRowZero) {
    Board({"....", "....", "...."});
    FillGrowth("ABCD");
    rush->MoveGridUp();
    EXPECT_THAT(Rows(), ElementsAre("....", "....", "ABCD"));
    EXPECT_EQ(Growth(), "....");
    ASSERT_EQ(pushes.size(), 1u);
    // One entry per column, null where no gem was pushed out.
    EXPECT_THAT(pushes[0].topGemGridArray, ElementsAre(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(pushes[0].isOverflow);
    EXPECT_EQ(pushes[0].topY, 0);
    ExpectConsistentRush();
}

TEST_F(TimeRushLevelGridTest, ColumnsMoveUpAsFarAsTheirGemsAreContiguousFromTheBottom) {
    Board({"..B.", "....", "A.C.", "A.C.", "AB.."});
    auto moved = rush->GetGemGridPosition(0, 2)->GetGemGrid();
    FillGrowth("DDDD");
    rush->MoveGridUp();
    // Column 0 rises as a whole; column 2's gap absorbs the push, so its top B stays put.
    EXPECT_THAT(Rows(), ElementsAre("..B.", "A...", "A.C.", "ABC.", "DDDD"));
    EXPECT_EQ(rush->GetGemGridPosition(0, 3)->GetGemGrid(), moved) << "a moved gem keeps its record";
    EXPECT_FALSE(pushes[0].isOverflow);
    // Row 3 is where the top gem of column 0 arrived; the B in row 4 did not move and does not
    // count.
    EXPECT_EQ(pushes[0].topY, 3);
}

TEST_F(TimeRushLevelGridTest, FullColumnLosesItsTopGem) {
    Board({"A...", "B...", "C..."});
    // Taken before the push, since the cell holds B afterwards; the pointer keeps A for the
    // comparisons.
    auto top = rush->GetGemGridPosition(0, 2)->GetGemGrid();
    FillGrowth("DEEE");
    rush->MoveGridUp();
    EXPECT_THAT(Rows(), ElementsAre("B...", "C...", "DEEE"));
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].topGemGridArray[0], top);
    EXPECT_EQ(pushes[0].topGemGridArray[1], nullptr);
    EXPECT_TRUE(pushes[0].isOverflow);
    EXPECT_EQ(pushes[0].topY, 2);
    EXPECT_FALSE(top->destory) << "a pushed-out gem simply leaves the board";
}

TEST_F(TimeRushLevelGridTest, GrowthFillsLeftToRightAndIsFullOnlyAfterTheLastCell) {
    Board({"...", "..."});
    std::vector<bool> full;
    for (char c : std::string("ABC")) {
        rush->GrowupGemGrid(Kind(c));
        full.push_back(rush->IsGrowupGridFull());
    }
    EXPECT_THAT(full, ElementsAre(false, false, true));
    // A fourth gem finds no free cell in a row of three and is dropped without disturbing the
    // others.
    rush->GrowupGemGrid(Kind('D'));
    EXPECT_EQ(Growth(), "ABC");
    rush->ResetGrowupGemGridPosition();
    EXPECT_EQ(Growth(), "...");
}

TEST_F(TimeRushLevelGridTest, OverflowMarksCoverTheTopRows) {
    Board(std::vector<std::string>(10, "...."));
    // All cases use one board, so going from 9 to 1 also shows that a call removes the marks of
    // the one before.
    struct Case {
        int count;
        int marked;
    } cases[] = {{2, 2}, {0, 0}, {9, 9}, {1, 1}};
    for (const Case& c : cases) {
        rush->SetOverflow(c.count);
        EXPECT_EQ(MarkedRows(), c.marked) << c.count;
        EXPECT_EQ(rush->GetGemGridPosition(0, 9)->IsOverflow(), c.marked > 0) << c.count;
    }
    rush->SetOverflow(2);
    // With ten rows, a count of 2 covers rows 9 and 8 and leaves row 7 unmarked.
    EXPECT_TRUE(rush->GetGemGridPosition(3, 8)->IsOverflow());
    EXPECT_FALSE(rush->GetGemGridPosition(3, 7)->IsOverflow());
    rush->ClearOverflow();
    EXPECT_EQ(MarkedRows(), 0);
}

TEST_F(TimeRushLevelGridTest, GeometryCountsTheGrowthRow) {
    Board(std::vector<std::string>(10, "........"));
    EXPECT_EQ(rush->GetGridHeight(), 11);
    EXPECT_EQ(rush->GetGridWidth(), 8);
    const Engine::Vector3 row0 = rush->grid->GetWorldPosition(0, 0);
    const Engine::Vector3 grow0 = rush->growupGrid->GetWorldPosition(0, 0);
    EXPECT_FLOAT_EQ(grow0.y, row0.y - rush->cellSize);
    // Column centres run from 0 to 7 cells, so their middle is 3.5 cells right of column 0; the
    // height is that of the growth row, not of row 0.
    EXPECT_FLOAT_EQ(rush->GetOrigin().x, grow0.x + 3.5f * rush->cellSize);
    EXPECT_FLOAT_EQ(rush->GetOrigin().y, grow0.y);
    EXPECT_TRUE(rush->IsTopRowEmpty());
    Draw({"...A....", "........", "........", "........", "........", "........", "........", "........", "........",
          "........"});
    EXPECT_FALSE(rush->IsTopRowEmpty());
}

TEST_F(TimeRushLevelGridTest, ANewBoardAnnouncesItself) {
    Board({"..", ".."});
    std::vector<TimeRushLevelGrid*> created;
    // Subscribed after Board has built once, so only the second build is counted.
    auto sub = TimeRushLevelGrid::OnLevelCreated.Subscribe([&](TimeRushLevelGrid* g) { created.push_back(g); });
    Build({"..", "..", ".."});
    EXPECT_THAT(created, ElementsAre(rush));
    EXPECT_EQ(Growth(), "..");
}

TEST_F(TimeRushLevelGridTest, GrowthSpritesAreHandedOverWithoutAJump) {
    Board({"A..", "B..", "C.."}, true);
    rush->SetupGameStart();
    Step(30);  // the board's fly-in
    FillGrowth("DEF");
    ASSERT_EQ(growVisual->growupGridVisualMap.size(), 3u);
    auto* sprite = growVisual->growupGridVisualMap.begin()->second;
    EXPECT_EQ(sprite->transform().position(), sprite->gemGrid->GetWorldPosition());
    // Read before the push: the gem that enters row 0 in column 1 must start its glide here, one
    // cell below its goal.
    const Engine::Vector3 growCell = rush->growupGrid->GetWorldPosition(1, 0);
    auto lost = rush->GetGemGridPosition(0, 2)->GetGemGrid();
    rush->MoveGridUp();
    // The growth sprites are given up within the push itself, when the board's own visuals take
    // over; a gem kept in both would be drawn twice.
    EXPECT_TRUE(growVisual->growupGridVisualMap.empty());
    auto entered = rush->GetGemGridPosition(1, 0)->GetGemGrid();
    Corvane::GemGridVisual* visual = glimmerVisual->GetGemGridVisual(entered.get());
    ASSERT_NE(visual, nullptr);
    EXPECT_NEAR(visual->transform().position().x, growCell.x, 1e-4f);
    EXPECT_NEAR(visual->transform().position().y, growCell.y, 1e-4f) << "the new row-0 gem starts on its growth cell";
    EXPECT_EQ(glimmerVisual->GetGemGridVisual(lost.get()), nullptr) << "the pushed-out gem's visual goes";
    Step(60);
    EXPECT_NEAR(visual->transform().position().y, entered->GetWorldPosition().y, 1e-4f);
}

TEST_F(TimeRushLevelGridTest, ANewGameLeavesNoGrowthSpriteOfTheLastOne) {
    Board({"A..", "B.."}, true);
    rush->SetupGameStart();
    FillGrowth("DE");
    Step();
    // D and E are still in the growth row and were never pushed, so no push has cleared their
    // sprites when the next game starts.
    Build({"...", "..."});
    rush->SetupGameStart();
    Step();
    EXPECT_TRUE(world().FindObjectsOfType<Corvane::GrowupGemGridVisual>(true).empty());
    EXPECT_TRUE(growVisual->growupGridVisualMap.empty());
}

}  // namespace
