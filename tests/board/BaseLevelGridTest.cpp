/*
 * Checks the board's rules on small boards drawn as text, where the first string is the top row
 * and y counts up from the last one. A test lays out cells through the fixture, calls a board
 * operation, then compares the redrawn board, a cell list in exact order, or the events and log
 * lines it produced. Much rests on the group search: hand-drawn cases fix its visiting order, a
 * simpler reference search confirms it on random boards, and the search then serves to judge the
 * out-of-match answer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BaseLevelGrid.h"
#include "platform/core/Random.h"
#include "platform/core/Log.h"
#include "support/BoardBuilder.h"

using Corvane::BaseLevelGrid;
using Corvane::GemGridPosition;
using Engine::Vector3;
using Rows = std::vector<std::string>;
using ::testing::ElementsAre;

namespace {

class BoardRules : public Testing::BoardFixture {};

TEST_F(BoardRules, CreateLevelGridCentresTheBoard) {
    struct Case {
        int w, h;
        float cellSize, yOffset;
        Vector3 origin;
    };
    // The origin is the centre of cell (0, 0): x is -(w - 1) * cellSize / 2, and y is the same
    // with h, plus yOffset. For 8 x 8 cells of size 4 and offset -10 that gives -14 and -14 - 10 =
    // -24.
    for (const Case& c : {Case{8, 8, 4, -10, {-14, -24, 0}}, Case{10, 10, 4, -10, {-18, -28, 0}},
                          Case{3, 2, 2, 0, {-2, -1, 0}}, Case{5, 1, 1, 3, {-2, 3, 0}}}) {
        board->cellSize = c.cellSize;
        board->yOffset = c.yOffset;
        board->CreateLevelGrid(c.w, c.h, [](Corvane::GemGridSystem& g, int x, int y) {
            return std::make_unique<GemGridPosition>(g, x, y);
        });
        EXPECT_EQ(board->grid->GetOrigin(), c.origin) << c.w << "x" << c.h;
        EXPECT_EQ(board->GetGridWidth(), c.w);
        EXPECT_EQ(board->GetGridHeight(), c.h);
        EXPECT_EQ(board->grid->GetCellSize(), c.cellSize);
    }
}

TEST_F(BoardRules, PositionQueries) {
    // The last string is row 0, so (0, 0) holds B and (1, 1) is the empty cell.
    Build({"A.", "BA"});
    EXPECT_TRUE(board->IsValidPosition(1, 1));
    EXPECT_FALSE(board->IsValidPosition(2, 0));
    EXPECT_FALSE(board->IsValidPosition(0, -1));
    EXPECT_EQ(board->GetGemGridPosition(-1, 0), nullptr);
    EXPECT_EQ(board->GetGemSO(0, 0), Kind('B'));
    EXPECT_EQ(board->GetGemSO(1, 1), nullptr);   // empty
    EXPECT_EQ(board->GetGemSO(5, 5), nullptr);   // off the board
    EXPECT_TRUE(board->IsEmpty(1, 1));
    EXPECT_FALSE(board->IsEmpty(0, 1));
    int x = 0, y = 0;
    // The conversion works off the board too: a cell outside it comes back with the same
    // coordinates instead of being clamped to the edge.
    board->GetXY(board->grid->GetWorldPosition(-3, 4), x, y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 4);
}

TEST_F(BoardRules, GroupOfTwoAndNoGroup) {
    Build({"AA"});
    EXPECT_TRUE(board->HasMatchableGems(0, 0, 2));
    EXPECT_THAT(Cells(board->GetAllMatchGemGridPositions(0, 0)), ElementsAre("0,0", "1,0"));
    EXPECT_FALSE(board->IsOutOfMatch(2));

    // A gem without an equal neighbour still forms a group of one, so it is the minimum of 2 that
    // turns this into no match.
    Build({"AB"});
    EXPECT_FALSE(board->HasMatchableGems(0, 0, 2));
    EXPECT_THAT(Cells(board->GetAllMatchGemGridPositions(0, 0)), ElementsAre("0,0"));
    EXPECT_TRUE(board->IsOutOfMatch(2));
}

TEST_F(BoardRules, GroupSearchVisitsUpRightDownLeftDepthFirst) {
    // A plus around (1, 1) plus a tail hanging off the top arm.
    Build({".AA",
           "AAA",
           ".A."});
    // The search goes deep before it goes wide: (2, 1) touches the start, yet it is reached by way
    // of (1, 2) and (2, 2), because up is tried before right.
    EXPECT_THAT(Cells(board->GetAllMatchGemGridPositions(1, 1)),
                ElementsAre("1,1", "1,2", "2,2", "2,1", "1,0", "0,1"));
    // Starting elsewhere gives a different order; the start cell is always first.
    EXPECT_THAT(Cells(board->GetAllMatchGemGridPositions(0, 1)),
                ElementsAre("0,1", "1,1", "1,2", "2,2", "2,1", "1,0"));
}

TEST_F(BoardRules, GroupSearchKeepsOnlyOrthogonalSameKindCells) {
    Build({"ABA",
           "BAB",
           "AAB"});
    // (0, 2) is also an A but touches (1, 1) only at a corner, so it stays out of this group and
    // forms its own.
    EXPECT_THAT(Cells(board->GetAllMatchGemGridPositions(0, 0)), ElementsAre("0,0", "1,0", "1,1"));
    EXPECT_THAT(Cells(board->GetAllMatchGemGridPositions(2, 0)), ElementsAre("2,0", "2,1"));
    EXPECT_THAT(Cells(board->GetAllMatchGemGridPositions(0, 2)), ElementsAre("0,2"));
}

TEST_F(BoardRules, AppendingFormTreatsCellsAlreadyListedAsVisited) {
    Build({"AAA"});
    // The list doubles as the visited set. With (1, 0) already in it, the search from (0, 0)
    // cannot step through that cell and ends after adding its own start.
    std::vector<GemGridPosition*> list{board->GetGemGridPosition(1, 0)};
    board->GetAllMatchGemGridPositions(list, 0, 0);
    EXPECT_THAT(Cells(list), ElementsAre("1,0", "0,0"));  // (2, 0) lies only behind (1, 0)
}

// The group search as first written: visited cells kept in the list, membership checked linearly.
void ReferenceSearch(const BaseLevelGrid& board, std::vector<GemGridPosition*>& list, int x, int y) {
    // The start must be a filled cell on the board. For an empty one the kind is null, and
    // neighbouring empty cells would then count as equal.
    const Corvane::GemSO* kind = board.GetGemSO(x, y);
    // The cell is listed before its neighbours are tried; otherwise two equal neighbours would
    // call each other without end.
    list.push_back(board.GetGemGridPosition(x, y));
    for (const auto& dir : BaseLevelGrid::MOVE_DIRS) {
        const int nx = x + dir.dx, ny = y + dir.dy;
        if (nx < 0 || ny < 0 || nx >= board.GetGridWidth() || ny >= board.GetGridHeight()) continue;
        if (board.GetGemSO(nx, ny) != kind) continue;
        if (std::find(list.begin(), list.end(), board.GetGemGridPosition(nx, ny)) != list.end()) continue;
        ReferenceSearch(board, list, nx, ny);
    }
}

TEST_F(BoardRules, GroupSearchMatchesTheListBasedSearchOnRandomBoards) {
    const std::string letters = "ABC.";
    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> rows(7, std::string(9, 'A'));
        // Odd rounds draw only A and B, which gives large winding groups on full boards. Even
        // rounds draw from all four characters, so gaps and small groups appear as well. The upper
        // bound of Range is exclusive.
        for (auto& row : rows)
            for (char& c : row) c = letters[static_cast<size_t>(Engine::Random::Range(0, round % 2 ? 2 : 4))];
        Build(rows);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) {
                // Neither search is compared from an empty cell, as the reference needs a real
                // kind to match against.
                if (board->IsEmpty(x, y)) continue;
                std::vector<GemGridPosition*> expected;
                ReferenceSearch(*board, expected, x, y);
                // Whole lists are compared, so a search that finds the right cells in another
                // order fails here too.
                ASSERT_EQ(board->GetAllMatchGemGridPositions(x, y), expected) << "round " << round << " at " << x << "," << y;
            }
    }
}

TEST_F(BoardRules, OutOfMatchAgreesWithTheGroupSearchOnRandomBoards) {
    // Small sparse boards, so that both answers come up for every limit.
    const std::string letters = "ABCD..";
    int outOfMatch[5] = {};
    for (int round = 0; round < 400; ++round) {
        // Width runs through 1 to 4 and height through 1 to 3, so every 12 rounds cover each
        // combination once, single cells and single rows included.
        const int width = 1 + round % 4, height = 1 + (round / 4) % 3;
        std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), 'A'));
        for (auto& row : rows)
            for (char& c : row) c = letters[static_cast<size_t>(Engine::Random::Range(0, 6))];
        Build(rows);
        for (int limit = 0; limit <= 4; ++limit) {
            // The slow definition: a board is out of match when no filled cell belongs to a group
            // of at least the limit. Limits 0 and 1 agree, since a lone gem is already a group of
            // one.
            bool expected = true;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (!board->IsEmpty(x, y) && static_cast<int>(board->GetAllMatchGemGridPositions(x, y).size()) >= limit)
                        expected = false;
            ASSERT_EQ(board->IsOutOfMatch(limit), expected) << "round " << round << " limit " << limit;
            // Adds one for each board that is out of match at this limit.
            outOfMatch[limit] += expected;
        }
    }
    // Guards the test itself: if the random boards never ran out of match, or always did at limit
    // 2, the comparison above would prove little.
    for (int limit = 1; limit <= 4; ++limit) EXPECT_GT(outOfMatch[limit], 0) << limit;
    EXPECT_LT(outOfMatch[2], 400);
}

TEST_F(BoardRules, HasMatchableGemsEdges) {
    Build({"AB.", "ABA"});
    struct Case {
        int x, y, min;
        bool expected;
    };
    // A cell off the board or without a gem fails even with a minimum of 1, while a lone gem such
    // as (2, 0) passes 1 and fails 2. A minimum of 0 passes on a filled cell.
    for (const Case& c : {Case{-1, 0, 1, false}, Case{0, 5, 1, false}, Case{2, 1, 1, false}, Case{2, 0, 1, true},
                          Case{2, 0, 2, false}, Case{0, 0, 2, true}, Case{0, 1, 3, false}, Case{1, 0, 2, true},
                          Case{1, 0, 0, true}})
        EXPECT_EQ(board->HasMatchableGems(c.x, c.y, c.min), c.expected) << c.x << "," << c.y << " min " << c.min;
}

TEST_F(BoardRules, OutOfMatch) {
    struct Case {
        Rows rows;
        int limit;
        bool expected;
    };
    // The limit is inclusive: the three A's of AB over AA satisfy a limit of 3, while the two
    // columns of AB over AB reach only 2 each. The P pair shows that prop gems form groups as
    // well.
    const std::vector<Case> cases = {
        {{"AB", "BA"}, 2, true},  {{"AB", "BA"}, 1, false}, {{"...", "..."}, 2, true}, {{"..", ".A"}, 1, false},
        {{"AB", "AA"}, 3, false}, {{"AB", "AB"}, 3, true},  {{"P.", "P."}, 2, false},
    };
    for (const Case& c : cases) {
        Build(c.rows);
        EXPECT_EQ(board->IsOutOfMatch(c.limit), c.expected) << c.rows[0] << "/" << c.rows[1] << " limit " << c.limit;
    }
    // A board without cells, and below it one whose grid was never created, both count as out of
    // match rather than failing.
    Build({});
    EXPECT_TRUE(board->IsOutOfMatch(2));
    Corvane::GlimmerLevelGrid fresh;  // no grid built yet
    EXPECT_TRUE(fresh.IsOutOfMatch(2));
}

TEST_F(BoardRules, InfoListsSplitPropGemsAndReportTopRow) {
    Build({".P.", "A..", "BPA"});
    auto info = board->GetLevelGridInfo();
    EXPECT_THAT(Cells(info.gemGridPositionList), ElementsAre("0,0", "0,1", "2,0"));
    EXPECT_THAT(Cells(info.propsGemGridPositionList), ElementsAre("1,0", "1,2"));
    // The top row comes from the prop gem at (1, 2), as the highest ordinary gem is only in row 1.
    // Both kinds count toward it.
    EXPECT_EQ(info.topY, 2);

    Build({"...", "..."});
    info = board->GetLevelGridInfo();
    EXPECT_TRUE(info.gemGridPositionList.empty());
    EXPECT_TRUE(info.propsGemGridPositionList.empty());
    // An empty board reports 0 as well, so topY alone cannot tell it from a board with gems only
    // in the bottom row; the lists must be looked at.
    EXPECT_EQ(info.topY, 0);
}

TEST_F(BoardRules, CellListsRunColumnByColumnBottomToTop) {
    Build({"C.A", "AB.", "BAC"});
    EXPECT_THAT(Cells(board->GetNonEmptyGemGridPositionList()),
                ElementsAre("0,0", "0,1", "0,2", "1,0", "1,1", "2,0", "2,2"));
    // The result follows the board's column order, not the order of the kinds asked for. An empty
    // list of kinds matches no cell.
    EXPECT_THAT(Cells(board->FindSameGemGridPositionList({Kind('A'), Kind('C')})),
                ElementsAre("0,1", "0,2", "1,0", "2,0", "2,2"));
    EXPECT_TRUE(board->FindSameGemGridPositionList({}).empty());
}

TEST_F(BoardRules, GravityDropsGemsKeepingOrderAndIdentity) {
    Build({"B", ".", "A"});
    // The record is kept to show that falling moves the same gem object into the lower cell
    // instead of making a new one.
    auto b = board->GetGemGridPosition(0, 2)->GetGemGrid();
    EXPECT_TRUE(board->FallGemsDownToEmptyPositions());
    EXPECT_EQ(Board(), (Rows{".", "B", "A"}));
    EXPECT_EQ(board->GetGemGridPosition(0, 1)->GetGemGrid(), b);
    // A second call finds nothing left to drop. The return value says whether anything moved.
    EXPECT_FALSE(board->FallGemsDownToEmptyPositions());

    struct Case {
        Rows before, after;
    };
    // Columns fall independently. In the first case the left column holds A above C with gaps
    // between, and lands with C in row 0 and A in row 1.
    for (const Case& c : std::vector<Case>{
             {{"AB", "..", "C.", "..", ".A"}, {"..", "..", "..", "AB", "CA"}},
             {{"A.", "B.", "C."}, {"A.", "B.", "C."}},
             {{"C", "B", ".", ".", "A"}, {".", ".", "C", "B", "A"}},
         }) {
        Build(c.before);
        const bool moved = c.before != c.after;
        EXPECT_EQ(board->FallGemsDownToEmptyPositions(), moved);
        EXPECT_EQ(Board(), c.after);
        ExpectConsistent();
    }
}

// One merge example: the board before and after, and whether the merge must report a move. The
// name is printed on failure.
struct MergeCase {
    const char* name;
    Rows before;
    Rows after;
    bool moved;
};

TEST_F(BoardRules, LeftMergeClosesEmptyColumnsTowardTheLeft) {
    Build({".A.B"});
    auto x = board->GetGemGridPosition(1, 0)->GetGemGrid();
    auto y = board->GetGemGridPosition(3, 0)->GetGemGrid();
    EXPECT_TRUE(board->FallGemsMergeToEmptyPositions());
    EXPECT_EQ(Board(), (Rows{"AB.."}));
    EXPECT_EQ(board->GetGemGridPosition(0, 0)->GetGemGrid(), x);
    EXPECT_EQ(board->GetGemGridPosition(1, 0)->GetGemGrid(), y);
    // The gem's own coordinates must follow it to the new column, or later lookups through the
    // record would use the old cell.
    EXPECT_EQ(y->x, 1);

    // Columns move whole, and only a column with no gem at all counts as a gap; the empty cell
    // above B in the packed case does not.
    for (const MergeCase& c : std::vector<MergeCase>{
             {"tall columns", {".B..C", ".A.AC", ".A.BA"}, {"B.C..", "AAC..", "ABA.."}, true},
             {"already packed", {"A...", "AB.."}, {"A...", "AB.."}, false},
             {"all empty", {"...."}, {"...."}, false},
             {"gap in the middle", {"AB.CD"}, {"ABCD."}, true},
         }) {
        Build(c.before);
        EXPECT_EQ(board->FallGemsMergeToEmptyPositions(), c.moved) << c.name;
        EXPECT_EQ(Board(), c.after) << c.name;
        ExpectConsistent();
    }
}

TEST_F(BoardRules, MiddleMergeGathersBothHalvesAtTheCentre) {
    // The halves split at width / 2, rounded down: the left one packs to the right, the right one
    // to the left. For width 5 the left half is columns 0 and 1, so A goes to 1 and B to 2. Gems
    // that fill only the left half stop at its inner edge.
    for (const MergeCase& c : std::vector<MergeCase>{
             {"width 6", {"A....B"}, {"..AB.."}, true},
             {"width 5: the middle column is in the right half", {"A...B"}, {".AB.."}, true},
             {"width 5, three gems", {"AB..C"}, {"ABC.."}, true},
             {"width 6, order kept", {"AB..CD", "AB..CD"}, {".ABCD.", ".ABCD."}, true},
             {"width 7", {"A.B...C"}, {".ABC...", }, true},
             {"never crosses the middle", {"A.....", "A....."}, {"..A...", "..A..."}, true},
             {"packed", {".AB."}, {".AB."}, false},
         }) {
        Build(c.before);
        EXPECT_EQ(board->FallGemMergeToMiddlePosition(), c.moved) << c.name;
        EXPECT_EQ(Board(), c.after) << c.name;
        ExpectConsistent();
    }
}

TEST_F(BoardRules, RangeMergesStayInsideTheirRange) {
    Build({"A.B..C.D"});
    // The end of the range is exclusive. B moves from column 2 to 4, while C in column 5 stays
    // where it is.
    EXPECT_TRUE(board->FallGemMergeToRightEmtpyPosition(1, 5));  // columns 1..4
    EXPECT_EQ(Board(), (Rows{"A...BC.D"}));
    // Starting at 1 leaves A alone and packs B, C and D into columns 1 to 3.
    EXPECT_TRUE(board->FallGemMergeToLeftEmptyPosition(1, 8));
    EXPECT_EQ(Board(), (Rows{"ABCD...."}));
    EXPECT_FALSE(board->FallGemMergeToLeftEmptyPosition(0, 8));
    // A range with equal ends holds no column, so there is nothing to move.
    EXPECT_FALSE(board->FallGemMergeToRightEmtpyPosition(4, 4));
    ExpectConsistent();
}

TEST_F(BoardRules, MoveColumnRejectsInvalidPairsWithAnErrorLine) {
    Build({"A.", "A."});
    Engine::Log::Capture log;
    // The pairs cover a column moved onto itself, and a source or a target beyond either edge.
    // Each must leave the board as it was.
    for (auto [x, e] : {std::pair{0, 0}, {-1, 1}, {0, 2}, {2, 1}, {0, -1}}) {
        log.Clear();
        board->MoveColumnToEmptyColumn(x, e);
        // The message is compared in full, so a change to its wording in the board code must be
        // made here too.
        EXPECT_THAT(log.Errors(), ElementsAre("无效参数 " + std::to_string(x) + " => " + std::to_string(e)));
        EXPECT_EQ(Board(), (Rows{"A.", "A."}));
    }
    log.Clear();
    board->MoveColumnToEmptyColumn(0, 1);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(Board(), (Rows{".A", ".A"}));
}

TEST_F(BoardRules, ListRemovalMarksClearsAndRaisesOneBulkEvent) {
    Build({"AB", "AA"});
    std::vector<int> bulk;
    int single = 0;
    // The events are static and shared by all boards, so the subscriptions are held in locals that
    // last for the whole test.
    auto s1 = BaseLevelGrid::OnGemBulkDestory.Subscribe([&](int n) { bulk.push_back(n); });
    auto s2 = BaseLevelGrid::OnAnyGemDestory.Subscribe([&] { ++single; });

    board->DestoryGemGridPosition(std::vector<GemGridPosition*>{});
    // The bulk event is raised even for an empty list, with a count of 0.
    EXPECT_EQ(bulk, std::vector<int>{0});
    EXPECT_EQ(Board(), (Rows{"AB", "AA"}));

    auto group = board->GetAllMatchGemGridPositions(0, 0);
    // The record is taken before the removal, because the cells are emptied by it and the mark
    // could not be read through them afterwards.
    auto gem = group[0]->GetGemGrid();
    board->DestoryGemGridPosition(group);
    EXPECT_EQ(bulk, (std::vector<int>{0, 3}));
    EXPECT_EQ(single, 0);
    EXPECT_EQ(Board(), (Rows{".B", ".."}));
    EXPECT_TRUE(gem->destory);

    // The single-cell form raises the other event and leaves the bulk count alone, so a listener
    // to one of them misses the other kind of removal.
    board->DestoryGemGridPosition(board->GetGemGridPosition(1, 1));
    EXPECT_EQ(single, 1);
    EXPECT_EQ(bulk.size(), 2u);
    EXPECT_TRUE(board->IsOutOfMatch(1));
}

TEST_F(BoardRules, RemovingAnEmptyCellIsReportedAndSkipped) {
    Build({"A."});
    Engine::Log::Capture log;
    // The empty cell comes first on purpose: it must cost one error line and not stop the gem
    // after it from being removed.
    board->DestoryGemGridPosition(std::vector<GemGridPosition*>{board->GetGemGridPosition(1, 0),
                                                                 board->GetGemGridPosition(0, 0)});
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(Board(), (Rows{".."}));
}

TEST_F(BoardRules, ChangeGemSOMakesANewRecordOfTheNewKind) {
    Build({"AB", "BB"});
    auto old = board->GetGemGridPosition(0, 1)->GetGemGrid();
    board->ChangeGemSO(0, 1, Kind('B'));
    auto replacement = board->GetGemGridPosition(0, 1)->GetGemGrid();
    EXPECT_NE(replacement, old);
    EXPECT_EQ(replacement->GetGem(), Kind('B'));
    EXPECT_EQ(replacement->x, 0);
    EXPECT_EQ(replacement->y, 1);
    EXPECT_FALSE(replacement->destory);
    // The replaced record is neither marked nor changed, so code still holding it sees the old
    // kind and no sign of removal.
    EXPECT_FALSE(old->destory);
    EXPECT_EQ(old->GetGem(), Kind('A'));
    // The new B joins the other three, which shows that the search reads the replacement.
    EXPECT_EQ(board->GetAllMatchGemGridPositions(0, 1).size(), 4u);
}

TEST_F(BoardRules, SwapExchangesRecordsAndCoordinates) {
    Build({"A.", "CB"});
    auto* left = board->GetGemGridPosition(0, 1);
    auto* right = board->GetGemGridPosition(1, 0);
    auto a = left->GetGemGrid();
    auto b = right->GetGemGrid();
    // The two cells touch only at a corner, so the swap itself asks for no adjacency. Cells stay
    // in place; the records change hands and take on each other's coordinates.
    board->SwapGemGridPositionGemGrid(left, right);
    EXPECT_EQ(left->GetGemGrid(), b);
    EXPECT_EQ(right->GetGemGrid(), a);
    EXPECT_EQ(a->ToString(), "1,0");
    EXPECT_EQ(b->ToString(), "0,1");
    EXPECT_EQ(Board(), (Rows{"B.", "CA"}));
}

}  // namespace
