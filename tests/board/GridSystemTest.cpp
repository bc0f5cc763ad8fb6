/*
 * Checks the grid that maps cells to world positions, and the gem records that refer back to it. A
 * grid is created with a factory that makes one cell object per position, and those cells start
 * without a gem. A gem knows its grid and its coordinates, and looks up position and overflow
 * through them, so the later tests move it, mark cells and finally drop the grid to see what it
 * answers.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "board/GemGrid.h"
#include "board/GridSystem.h"
#include "content/GemSO.h"

using Corvane::GemGrid;
using Corvane::GemGridPosition;
using Corvane::GemGridSystem;
using Engine::Vector3;

namespace {

std::shared_ptr<GemGridSystem> EmptyGrid(int w, int h, float cell, Vector3 origin) {
    return GemGridSystem::Create(w, h, cell, origin, [](GemGridSystem& g, int x, int y) {
        return std::make_unique<GemGridPosition>(g, x, y);
    });
}

TEST(GridSystem, ConvertsBetweenCellsAndWorldWithoutClamping) {
    auto grid = EmptyGrid(3, 2, 4, {-4, -2, 0});
    EXPECT_EQ(grid->GetWorldPosition(0, 0), Vector3(-4, -2, 0));
    EXPECT_EQ(grid->GetWorldPosition(2, 1), Vector3(4, 2, 0));
    // Off-board cells follow the same formula, origin plus index times cell size: -4 - 4 = -8 and
    // -2 + 5 * 4 = 18.
    EXPECT_EQ(grid->GetWorldPosition(-1, 5), Vector3(-8, 18, 0));  // no range check

    struct Case {
        float wx, wy;
        int x, y;
    };
    // A position belongs to the nearest cell centre, and an exact half goes up, for negative
    // values too. x = -2 is (-2 + 4) / 4 = 0.5 and gives 1; x = -6 is -0.5 and gives 0.
    for (const Case& c : {Case{-5.9f, -3.9f, 0, 0}, Case{-6.1f, -3.9f, -1, 0}, Case{6.1f, 4.1f, 3, 2},
                          Case{-4, -2, 0, 0}, Case{-2, 0, 1, 1}, Case{-6.0f, -4.0f, 0, 0}, Case{-30, -30, -6, -7}}) {
        int x = 99, y = 99;
        grid->GetXY({c.wx, c.wy, 123}, x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.x, c.y)) << "world " << c.wx << "," << c.wy;
    }
}

TEST(GridSystem, OutsideCellsAreNoneAndTheFactoryRunsColumnByColumn) {
    std::vector<std::pair<int, int>> calls;
    auto grid = GemGridSystem::Create(3, 2, 1, {}, [&](GemGridSystem& g, int x, int y) {
        calls.emplace_back(x, y);
        return std::make_unique<GemGridPosition>(g, x, y);
    });
    // The order matters to factories that draw random numbers, since it decides which cell gets
    // which draw.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}}) EXPECT_EQ(grid->GetGridObject(x, y), nullptr);
    ASSERT_NE(grid->GetGridObject(2, 1), nullptr);
    EXPECT_EQ(grid->GetGridObject(2, 1)->GetX(), 2);
    EXPECT_EQ(grid->GetGridObject(2, 1)->GetY(), 1);
    EXPECT_EQ(grid->GetWidth(), 3);
    EXPECT_EQ(grid->GetHeight(), 2);
}

TEST(GemRecords, TextFormsAndOverflowFollowTheCurrentCell) {
    Corvane::GemSO kind;
    auto grid = EmptyGrid(8, 3, 1, {});
    auto gem = std::make_shared<GemGrid>(*grid, &kind, 3, 0);
    EXPECT_EQ(gem->ToString(), "3,0");
    EXPECT_FALSE(gem->destory);
    EXPECT_FALSE(gem->IsExchange());

    gem->SetGemXY(7, 2);
    EXPECT_EQ(gem->ToString(), "7,2");
    GemGridPosition* cell = grid->GetGridObject(7, 2);
    EXPECT_EQ(cell->ToString(), "");
    cell->SetGemGrid(gem);
    EXPECT_EQ(cell->ToString(), "7,2");
    cell->debugText = "dbg";
    EXPECT_EQ(cell->ToString(), "dbg");

    EXPECT_FALSE(gem->IsOverflow());
    grid->GetGridObject(1, 2)->SetOverflow(true);
    // Overflow belongs to the cell at the gem's coordinates. The gem was never put into (1, 2),
    // and (7, 2) still holds it.
    gem->SetGemXY(1, 2);  // the gem itself is unchanged apart from its coordinates
    EXPECT_TRUE(gem->IsOverflow());
    EXPECT_EQ(gem->GetWorldPosition(), Vector3(1, 2, 0));

    // Marking and clearing are separate steps: the marked gem stays in its cell until ClearGemGrid
    // is called.
    cell->DestoryGem();
    EXPECT_TRUE(gem->destory);
    EXPECT_FALSE(cell->IsEmpty());
    cell->ClearGemGrid();
    EXPECT_TRUE(cell->IsEmpty());
}

TEST(GemRecords, OutliveTheirGridSafely) {
    Corvane::GemSO kind;
    std::shared_ptr<GemGrid> gem;
    {
        auto grid = EmptyGrid(2, 2, 1, {});
        gem = std::make_shared<GemGrid>(*grid, &kind, 1, 1);
    }
    // With the grid alive this would be (1, 1, 0). Zero shows that the record neither keeps the
    // grid alive nor reads it once it is gone.
    EXPECT_EQ(gem->GetWorldPosition(), Vector3::zero());
    EXPECT_FALSE(gem->IsOverflow());
}

}  // namespace
