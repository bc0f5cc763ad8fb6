/*
 * Checks the board's rules on a real board component with no game around it: cell geometry,
 * fitting, filling, clearing, previews and reset. SetUp builds a fresh board for each test, and
 * Piece makes loose pieces that Hold moves over a cell, so the overloads that read a piece's
 * transform can be tried beside those that take a row and column. Three things have to agree
 * throughout: the stored value, the counts per row and column that follow from it, and the colour,
 * which has a stored and a shown form during a preview.
 */
#include <gtest/gtest.h>

#include "block/BackgroundManager.h"
#include "platform/core/SpriteRenderer.h"
#include "support/WorldFixture.h"

namespace {

using Corvane::BackgroundManager;
using Corvane::Block;
using Corvane::GridIndex;

// Doubles as the look of an empty cell: the template carries it, and a cleared or reset cell must
// go back to it.
const Engine::Color kEmpty{0.2f, 0.2f, 0.3f, 1};
const Engine::Color kRed = Engine::Color::Hex(0xE54E4E);

// An 8 × 8 board with cell size and gap 1 (pitch 2) at the origin.
class BackgroundManagerTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        board = Engine::GameObject::Create("board")->AddComponent<BackgroundManager>();
        board->gridBlockTemplate = Engine::Prefab{[] {
            auto* o = Engine::GameObject::Create("cell");
            o->AddComponent<Engine::SpriteRenderer>()->color = kEmpty;
            return o;
        }};
        // Has to come after the template is set, because the 64 cells are built from it.
        board->InitializeBackground();
    }
    // Make is not called, so a piece has a matrix, a colour and sizes but no cell sprites. Size 1
    // and gap 1 give it the board's pitch; with another pitch its offset would not line up with
    // the cells.
    Block* Piece(int type, int rotation = 0) {
        auto* piece = Engine::GameObject::Create("piece")->AddComponent<Block>();
        piece->SetBlockType(type);
        piece->RotateBlock(rotation);
        piece->SubBlockSize = 1;
        piece->Spacing = 1;
        piece->SetBlockColor(kRed);
        return piece;
    }
    // Puts the piece so its top-left matrix cell is over board cell (row, col).
    void Hold(Block* piece, int row, int col) {
        auto target = board->GetGridPosition(row, col);
        auto offset = piece->CalculateStartOffset();
        // The offset leads from the piece's centre to its top-left cell, so subtracting it lands
        // that cell on the target. A 2 × 2 piece at pitch 2 has the offset (-1, 1); for cell (3,
        // 3) at (-1.5, 1.5) the piece goes to (-0.5, 0.5).
        piece->transform().localPosition = {target.x - offset.x, target.y - offset.y, 0};
    }
    // Value and colour are set by separate calls, and the tests look at both.
    void Fill(int row, int col) {
        board->SetGridValue(row, col, 1);
        board->SetBlockColor(row, col, kRed);
    }
    void FillAllBut(int row, int col) {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (r != row || c != col) Fill(r, c);
    }
    // Reads the colour on screen, which a preview changes; GetColor reads the stored one.
    Engine::Color Shown(int row, int col) { return board->GetGridBlock(row, col)->ShownColor(); }
    BackgroundManager* board = nullptr;
};

// Column x is -8 + 0.5 + 2 * col and row y mirrors it, so column 7 is at 6.5. The cell centres
// therefore run from -7.5 to 6.5 and are not symmetric about the origin.
TEST_F(BackgroundManagerTest, CellGeometryWithPitchTwo) {
    auto c00 = board->GetGridPosition(0, 0);
    EXPECT_FLOAT_EQ(c00.x, -7.5f);
    EXPECT_FLOAT_EQ(c00.y, 7.5f);
    auto c77 = board->GetGridPosition(7, 7);
    EXPECT_FLOAT_EQ(c77.x, 6.5f);
    EXPECT_FLOAT_EQ(c77.y, -6.5f);
    // The cell sprites stand where the geometry says; the frame is 1.5 gaps wider on each side.
    EXPECT_EQ(board->GetGridBlock(0, 0)->Block()->transform.position(), (Engine::Vector3{-7.5f, 7.5f, 0}));
    auto* frame = Engine::GameObject::Create("frame");
    board->backgroundObj = frame;
    board->UpdateBackgroundSize();
    // Eight pitches make 16, and 1.5 on each side adds 3.
    EXPECT_FLOAT_EQ(frame->transform.localScale.x, 19.f);
    EXPECT_FLOAT_EQ(frame->transform.localScale.y, 19.f);
}

struct PointCase {
    float x, y;
    GridIndex expected;
};

// The cell is the distance from cell (0, 0) divided by the pitch, then rounded. For y = 6.5 the
// row is 0.5 and goes to 0, for y = 4.5 it is 1.5 and goes to 2. At the edges -0.5 still counts as
// 0, but x = 7.5 gives 7.5, rounds to 8 and is off the board. Both indices are then -1, even if
// only one was out of range.
TEST_F(BackgroundManagerTest, WorldPointToCellRoundsHalvesToEven) {
    const std::vector<PointCase> cases{
        {-7.5f, 7.5f, {0, 0}},   {-7, 7, {0, 0}},        {0, 0, {4, 4}},         {-7.5f, 6.5f, {0, 0}},
        {-7.5f, 4.5f, {2, 0}},   {-8.5f, 8.5f, {0, 0}},  {-8.6f, 7.5f, {-1, -1}}, {-7.5f, 8.6f, {-1, -1}},
        {7.4f, -7.4f, {7, 7}},  {7.5f, -7.5f, {-1, -1}},   {7.6f, -6.5f, {-1, -1}}, {100, 100, {-1, -1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(board->GetBlockIndicesAtPosition({c.x, c.y, 0}), c.expected) << "(" << c.x << ", " << c.y << ")";
}

TEST_F(BackgroundManagerTest, CellsOutsideTheGridAreIgnoredOrReported) {
    board->SetGridValue(8, 0, 1);
    board->SetGridValue(-1, 3, 1);
    board->SetBlockColor(0, 8, kRed);
    EXPECT_EQ(board->GetGridValue(8, 0), -1);
    EXPECT_EQ(board->GetGridBlock(0, -1), nullptr);
    EXPECT_EQ(board->GetColor(9, 9), Engine::Color::White());
    EXPECT_EQ(board->FilledCount(), 0);
    EXPECT_EQ(board->RowSetCount, std::vector<int>(8, 0));
}

TEST_F(BackgroundManagerTest, CountsFollowEveryChangeAndStayInRange) {
    board->SetGridValue(2, 3, 1);
    board->SetGridValue(2, 3, 1);  // no change, no count
    board->SetGridValue(2, 4, 1);
    EXPECT_EQ(board->RowSetCount[2], 2);
    EXPECT_EQ(board->ColumnSetCount[3], 1);
    board->SetGridValue(2, 3, 0);
    board->SetGridValue(5, 5, 0);  // already empty: never below zero
    EXPECT_EQ(board->RowSetCount[2], 1);
    EXPECT_EQ(board->ColumnSetCount[3], 0);
    EXPECT_EQ(board->RowSetCount[5], 0);
}

TEST_F(BackgroundManagerTest, FittingAtAPositionAndAnywhere) {
    FillAllBut(3, 4);
    Block* single = Piece(0);
    Block* pair = Piece(1);
    EXPECT_TRUE(board->CanPlaceAnyBlock(*single));
    // The only gap is one cell, and a pair needs two side by side.
    EXPECT_FALSE(board->CanPlaceAnyBlock(*pair));
    EXPECT_TRUE(board->CanPlaceBlock(*single, 3, 4));
    EXPECT_FALSE(board->CanPlaceBlock(*single, 3, 5));
    Hold(single, 3, 4);
    EXPECT_TRUE(board->CanPlaceBlock(*single));
    // This is (40 + 7.5) / 2 = 23.75 columns from column 0, far past column 7.
    single->transform().localPosition = {40, 0, 0};
    EXPECT_FALSE(board->CanPlaceBlock(*single));
}

TEST_F(BackgroundManagerTest, ATFitsWithItsEmptyCornersOverFilledCells) {
    Block* t = Piece(9);  // 0 1 0 / 1 1 1
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) Fill(r, c);
    // Opens exactly the four cells a T at (0, 0) covers; (0, 0) and (0, 2) stay filled under its
    // empty corners. A test of the whole 2 × 3 box would wrongly refuse the piece.
    for (auto [r, c] : std::vector<GridIndex>{{0, 1}, {1, 0}, {1, 1}, {1, 2}}) {
        board->SetGridValue(r, c, 0);
    }
    EXPECT_TRUE(board->CanPlaceBlock(*t, 0, 0));
    EXPECT_TRUE(board->CanPlaceAnyBlock(*t));
    EXPECT_FALSE(board->CanPlaceBlock(*t, 7, 0));  // sticks out at the bottom
    // Bounds go by the size of the matrix: three columns from column 6 would reach column 8.
    EXPECT_FALSE(board->IsBlockMatrixWithinBounds(t->GetCurrentBlock(), 0, 6));
}

TEST_F(BackgroundManagerTest, FillWritesValuesAndColourAndRejectsAPieceOffTheBoard) {
    Block* l = Piece(12);  // 1 0 / 1 0 / 1 1
    Hold(l, 5, 6);
    board->FillGridMatrixFromBlock(*l);
    // The piece covers (5, 6), (6, 6), (7, 6) and (7, 7). Its zero over (5, 7) must not be
    // written.
    EXPECT_EQ(board->FilledCount(), 4);
    EXPECT_EQ(board->GetGridValue(7, 7), 1);
    EXPECT_EQ(board->GetGridValue(5, 7), 0);
    EXPECT_EQ(board->GetColor(6, 6), kRed);
    EXPECT_EQ(Shown(6, 6), kRed);

    Engine::Log::Capture log;
    l->transform().localPosition = {-30, 0, 0};
    board->FillGridMatrixFromBlock(*l);
    EXPECT_TRUE(log.Contains("Block is not within grid boundaries."));
    // A rejected piece writes no cell at all, so the four from before are still the total.
    EXPECT_EQ(board->FilledCount(), 4);
}

TEST_F(BackgroundManagerTest, ClearingARowAndAColumnTogether) {
    for (int c = 0; c < 8; ++c) Fill(2, c);
    for (int r = 0; r < 8; ++r) Fill(r, 5);
    Fill(6, 1);
    EXPECT_EQ(board->GetFilledRows(), std::vector<int>{2});
    EXPECT_EQ(board->GetFilledColumns(), std::vector<int>{5});
    // Both lists are worked out before anything is cleared. Emptying row 2 first would leave
    // column 5 with seven cells, and it would no longer be found.
    board->OnEliminateRowsAndColumns(board->GetFilledRows(), board->GetFilledColumns());
    EXPECT_EQ(board->GetGridValue(2, 5), 0);
    EXPECT_EQ(board->FilledCount(), 1);
    EXPECT_EQ(board->GetColor(2, 5), kEmpty);
    EXPECT_EQ(board->GetColor(6, 5), kEmpty);
    // The crossing cell (2, 5) lies in both lines but may be taken off the counts only once. What
    // remains is (6, 1), so row 6 and column 1 hold 1.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(board->RowSetCount[static_cast<size_t>(r)], r == 6 ? 1 : 0) << r;
    for (int c = 0; c < 8; ++c) EXPECT_EQ(board->ColumnSetCount[static_cast<size_t>(c)], c == 1 ? 1 : 0) << c;
}

TEST_F(BackgroundManagerTest, PreviewTintsCellsWithoutStoringAndClearRestores) {
    Block* square = Piece(7);
    Hold(square, 3, 3);
    board->SetSelectedGridFromBlock(*square);
    EXPECT_EQ(board->selectedGridIndices.size(), 4u);
    Engine::Color tint = kRed;
    tint.a = 0.5f;
    EXPECT_EQ(Shown(4, 4), tint);
    // Only the shown colour is tinted. Stored colour and value stay as they were, which is what
    // lets ClearSelectedGrids bring the cell back.
    EXPECT_EQ(board->GetColor(4, 4), kEmpty);
    EXPECT_EQ(board->GetGridValue(4, 4), 0);
    board->ClearSelectedGrids();
    EXPECT_TRUE(board->selectedGridIndices.empty());
    EXPECT_EQ(Shown(4, 4), kEmpty);
}

TEST_F(BackgroundManagerTest, PreviewOfASingleCellCompletingARowAndAColumnTintsTheRowOnly) {
    for (int c = 0; c < 8; ++c)
        if (c != 3) Fill(4, c);
    for (int r = 0; r < 8; ++r)
        if (r != 4) Fill(r, 3);
    Block* single = Piece(0);
    board->SetSelectedGridFromBlock(*single, 4, 3);
    // Row 4 and column 3 together would be 15 cells.
    EXPECT_EQ(board->selectedGridIndices.size(), 8u);
    for (const auto& [r, c] : board->selectedGridIndices) EXPECT_EQ(r, 4);
    EXPECT_NE(Shown(0, 3).a, 0.5f);
}

TEST_F(BackgroundManagerTest, PreviewShowsACompletedColumnOnceAndSingleCellsOtherwise) {
    // A vertical pair over column 0 whose other six cells are filled completes the column.
    for (int r = 2; r < 8; ++r) Fill(r, 0);
    Block* pair = Piece(1, 1);  // 1 / 1
    board->SetSelectedGridFromBlock(*pair, 0, 0);
    // Both cells of the pair lie in column 0, yet its cells are listed once: eight entries, not
    // sixteen.
    EXPECT_EQ(board->selectedGridIndices.size(), 8u);
    for (const auto& [r, c] : board->selectedGridIndices) EXPECT_EQ(c, 0);
    board->ClearSelectedGrids();
    // Away from full lines only the covered cells are tinted.
    board->SetSelectedGridFromBlock(*pair, 0, 4);
    EXPECT_EQ(board->selectedGridIndices, (std::vector<GridIndex>{{0, 4}, {1, 4}}));
}

TEST_F(BackgroundManagerTest, ResetBringsBackTheEmptyLook) {
    Fill(1, 1);
    board->ResetBackground();
    EXPECT_EQ(board->GetGridValue(1, 1), 0);
    EXPECT_EQ(board->GetColor(1, 1), kEmpty);
    EXPECT_EQ(board->RowSetCount[1], 0);
    board->InitializeBackground();  // cell objects are reused
    // No piece exists in this test, so the renderers found are the cells; building them anew would
    // give 128.
    EXPECT_EQ(Engine::World::Instance().FindObjectsOfType<Engine::SpriteRenderer>().size(), 64u);
}

}  // namespace
