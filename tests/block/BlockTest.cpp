/*
 * Pins down the pieces themselves: the shared table of shapes and colours, clockwise turning, and
 * the placing of cell sprites around the piece's centre. A piece takes its type first, then its
 * turns, and Make lays out one sprite for each filled cell of the resulting matrix. Turning
 * changes the piece's own matrix and leaves the shared table as it was. The positions rest on the
 * default pitch of 0.6, so a change to the default size or gap shows up here.
 */
#include <gtest/gtest.h>

#include "block/Block.h"
#include "block/BlockConstants.h"
#include "platform/core/SpriteRenderer.h"
#include "support/WorldFixture.h"

namespace {

using Corvane::Block;
using Corvane::BlockConstants;
using Matrix = std::vector<std::vector<int>>;

class BlockTest : public Testing::WorldFixture {
protected:
    // Sets the type only; tests that need sprites call Make themselves.
    Block* NewPiece(int type) {
        auto* piece = Engine::GameObject::Create("piece")->AddComponent<Block>();
        piece->SetBlockType(type);
        return piece;
    }
    static Engine::Prefab CellTemplate() {
        return Engine::Prefab{[] {
            auto* o = Engine::GameObject::Create("cell");
            o->AddComponent<Engine::SpriteRenderer>();
            return o;
        }};
    }
};

TEST_F(BlockTest, ShapeTableHasSeventeenRectangularShapesWithTheTabledCellCounts) {
    // Indexed by shape number. Filled cells are 1 and empty ones 0, so the sum of a matrix is its
    // number of filled cells.
    const int filled[] = {1, 2, 3, 4, 5, 2, 3, 4, 8, 4, 4, 4, 4, 4, 9, 5, 3};
    ASSERT_EQ(BlockConstants::BlockTypeCount(), 17);
    for (int t = 0; t < 17; ++t) {
        const Matrix& m = *BlockConstants::blockTypes()[static_cast<size_t>(t)];
        int count = 0;
        for (const auto& row : m) {
            // A matrix with uneven rows would have no single width to turn or place by.
            EXPECT_EQ(row.size(), m[0].size()) << "shape " << t;
            for (int v : row) count += v;
        }
        EXPECT_EQ(count, filled[t]) << "shape " << t;
    }
    EXPECT_EQ(*BlockConstants::blockTypes()[9], (Matrix{{0, 1, 0}, {1, 1, 1}}));
    EXPECT_EQ(*BlockConstants::blockTypes()[15], (Matrix{{1, 1, 1}, {0, 0, 1}, {0, 0, 1}}));
}

TEST_F(BlockTest, PaletteParsesToOpaqueColoursAndWritesBackAsRGBA) {
    const std::vector<std::string> expected{"#E54E4E", "#25AD49", "#FFDC54", "#00DBD2", "#725BFF", "#116DFF", "#FF7E31"};
    EXPECT_EQ(BlockConstants::COLORS(), expected);
    for (const auto& text : expected) {
        Engine::Color c;
        ASSERT_TRUE(Corvane::TryParseHtmlString(text, c));
        EXPECT_EQ(c.a, 1.f);
        EXPECT_EQ(Corvane::ColorToRGBAHex(c), text.substr(1) + "FF");
    }
    // Starts as half-transparent grey, so that a failed parse is seen to overwrite it with black
    // and not just leave it alone.
    Engine::Color bad{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_FALSE(Corvane::TryParseHtmlString("#12G456", bad));
    EXPECT_EQ(bad, Engine::Color::Black());
    // Channels are clamped, scaled to 255 and rounded: 1.2 gives FF, -0.1 gives 00, and 0.5 gives
    // 127.5, which becomes 128, or 80 in hex.
    EXPECT_EQ(Corvane::ColorToRGBAHex({1.2f, -0.1f, 0.5f, 1}), "FF0080FF");
}

struct TurnCase {
    int type;
    int turns;
    Matrix expected;
};

// In a clockwise turn the left column, read upwards, becomes the top row. Shape 6 is 1 1 / 0 1;
// its left column read upwards is 0 1, the first row after one turn.
TEST_F(BlockTest, ClockwiseQuarterTurns) {
    const std::vector<TurnCase> cases{
        {6, 0, {{1, 1}, {0, 1}}},
        {6, 1, {{0, 1}, {1, 1}}},
        {6, 2, {{1, 0}, {1, 1}}},
        {6, 3, {{1, 1}, {1, 0}}},
        {6, 4, {{1, 1}, {0, 1}}},
        {4, 1, {{1}, {1}, {1}, {1}, {1}}},
        {4, 2, {{1, 1, 1, 1, 1}}},
        {7, 1, {{1, 1}, {1, 1}}},
        {14, 3, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}},
        {16, 1, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}},
        {9, 1, {{1, 0}, {1, 1}, {1, 0}}},
        {5, 5, {{1, 0}, {0, 1}}},
    };
    for (const auto& c : cases) {
        // Each case needs a new piece, because turns add up on the matrix.
        Block* piece = NewPiece(c.type);
        piece->RotateBlock(c.turns);
        EXPECT_EQ(*piece->GetCurrentBlock(), c.expected) << "shape " << c.type << " turned " << c.turns;
        EXPECT_EQ(piece->RotateCount, c.turns % 4);
        // The counter follows the turned matrix.
        ASSERT_EQ(piece->GetRowLength(), static_cast<int>(c.expected.size()));
        ASSERT_EQ(piece->GetColumnLength(), static_cast<int>(c.expected[0].size()));
        for (int r = 0; r < piece->GetRowLength(); ++r) {
            int n = 0;
            for (int v : c.expected[static_cast<size_t>(r)]) n += v;
            EXPECT_EQ(piece->gridCounter->RowCountArray[static_cast<size_t>(r)], n);
            EXPECT_EQ(piece->GetRowFilledCount(r), n);
        }
    }
}

// RotateCount is overwritten by each call, while the matrix goes on turning from where it was. The
// two are sure to agree only if RotateBlock is called once after the type is set.
TEST_F(BlockTest, RotateCountKeepsOnlyTheLastRequestAndTheTableIsNeverWritten) {
    Block* piece = NewPiece(3);
    piece->RotateBlock(1);
    piece->RotateBlock(2);
    EXPECT_EQ(piece->RotateCount, 2);
    EXPECT_EQ(piece->GetRowLength(), 4);  // the matrix has had three turns: the line stands upright
    EXPECT_EQ(*BlockConstants::blockTypes()[3], (Matrix{{1, 1, 1, 1}}));
}

TEST_F(BlockTest, TypeOutsideTheTableChangesNothing) {
    Block* piece = NewPiece(9);
    auto before = piece->GetCurrentBlock();
    // 17 is one past the last shape and -1 one before the first; both calls are ignored and the
    // piece keeps its shape.
    piece->SetBlockType(17);
    piece->SetBlockType(-1);
    EXPECT_EQ(piece->TypeIndex, 9);
    EXPECT_EQ(piece->GetCurrentBlock(), before);
}

TEST_F(BlockTest, SubBlocksOfTheDiagonalPairSitAtPlusMinusPointThree) {
    Block* piece = NewPiece(5);
    piece->SetBlockColor(Engine::Color::Hex(0x25AD49));
    piece->Make(CellTemplate());
    ASSERT_EQ(piece->subBlocks.size(), 2u);
    // Shape 5 is 0 1 / 1 0. Sprites are made row by row, so the first is the top right cell and
    // the second the bottom left, each half a pitch from the centre on both axes.
    auto a = piece->subBlocks[0]->transform.localPosition, b = piece->subBlocks[1]->transform.localPosition;
    EXPECT_NEAR(a.x, 0.3f, 1e-6);
    EXPECT_NEAR(a.y, 0.3f, 1e-6);
    EXPECT_NEAR(b.x, -0.3f, 1e-6);
    EXPECT_NEAR(b.y, -0.3f, 1e-6);
    EXPECT_EQ(piece->subBlocks[0]->GetComponent<Engine::SpriteRenderer>()->color, Engine::Color::Hex(0x25AD49));
    EXPECT_EQ(piece->subBlocks[0]->transform.parent(), &piece->transform());
    // The start is the top-left corner of the matrix even where, as here, that cell is empty and
    // has no sprite.
    auto start = piece->CalculateStartOffset();
    EXPECT_NEAR(start.x, -0.3f, 1e-6);
    EXPECT_NEAR(start.y, 0.3f, 1e-6);
}

TEST_F(BlockTest, MakeRebuildsAndStartPositionFollowsScale) {
    Block* piece = NewPiece(14);
    piece->Make(CellTemplate());
    piece->Make(CellTemplate());
    // Nine and not 18: a second Make replaces the sprites of the first.
    EXPECT_EQ(piece->subBlocks.size(), 9u);
    piece->transform().localPosition = {1, 2, 0};
    piece->transform().localScale = {0.5f, 0.5f, 1};
    auto start = piece->GetStartBlockWorldPosition();
    EXPECT_NEAR(start.x, 1 - 0.3f, 1e-6);  // local (−0.6, 0.6) at half size
    EXPECT_NEAR(start.y, 2 + 0.3f, 1e-6);
}

TEST_F(BlockTest, HitAreaIsAddedWithThePieceAndSizedAsASquare) {
    Block* piece = NewPiece(2);
    // The collider comes with the component; no Make is needed for it.
    ASSERT_NE(piece->hitArea, nullptr);
    EXPECT_EQ(piece->GetComponent<Engine::BoxCollider2D>(), piece->hitArea);
    piece->SetHitAreaSize(1.76f);
    EXPECT_EQ(piece->hitArea->size, (Engine::Vector2{1.76f, 1.76f}));
}

}  // namespace
