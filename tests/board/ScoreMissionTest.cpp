/*
 * Checks how a mission picks the definition for a level number and fills a board from it.
 * Hand-made levels are used first, in array order, and later numbers share one random definition
 * whose target score rises with the level. Loading selects the definition; size, gem kinds, target
 * and the cells made for the board are then read from it, so a load has to come before a board is
 * built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/ScoreMission.h"
#include "platform/core/Random.h"
#include "support/BoardBuilder.h"

using Corvane::LevelSO;
using Corvane::ScoreMission;

namespace {

class Missions : public Testing::BoardFixture {
protected:
    // The base set-up runs first. The mission only borrows the random definition, which is a
    // member of the fixture and so outlasts each test body.
    void SetUp() override {
        BoardFixture::SetUp();
        mission = Engine::GameObject::Create("Mission")->AddComponent<ScoreMission>();
        random.name = "random";
        random.width = 10;
        random.height = 10;
        random.gemList = {Kind('A'), Kind('B'), Kind('C'), Kind('D'), Kind('E')};
        mission->randomLevelSO = &random;
    }

    void BuildFromMission(int levelNumber) {
        // Load comes first because the width and height read on the next line belong to the level
        // it selects.
        mission->Load(levelNumber);
        board->CreateLevelGrid(mission->GetWidth(), mission->GetHeight(), [this](Corvane::GemGridSystem& g, int x, int y) {
            return mission->CreateGemGridPosition(g, x, y);
        });
    }

    ScoreMission* mission = nullptr;
    LevelSO random;
};

TEST_F(Missions, RandomLevelTargetsRise) {
    // The target is level * 1000 plus 500 times the two halves of the level multiplied, one
    // rounded down and one up. Level 5 gives 5000 + 2 * 3 * 500 = 8000.
    const int expected[] = {1000, 2500, 4000, 6000, 8000, 10500, 13000, 16000, 19000, 22500, 26000};
    for (int level = 1; level <= 11; ++level) {
        mission->Load(level);
        EXPECT_EQ(mission->GetTargetScore(), expected[level - 1]) << "level " << level;
        EXPECT_EQ(mission->levelSO, &random);
        EXPECT_EQ(mission->GetLevel(), level);
    }
}

TEST_F(Missions, HandMadeLevelsComeFirstWithTheirAuthoredTargets) {
    // The vector gets its full size at once, since the mission keeps pointers to its elements and
    // growth would move them.
    std::vector<LevelSO> handMade(10);
    for (int i = 0; i < 10; ++i) {
        handMade[static_cast<size_t>(i)] = MakeLevel({"AB", "BA"});
        handMade[static_cast<size_t>(i)].targetScore = 700 + i;
        mission->levelSOArray.push_back(&handMade[static_cast<size_t>(i)]);
    }
    mission->Load(1);
    EXPECT_EQ(mission->GetTargetScore(), 700);
    mission->Load(10);
    EXPECT_EQ(mission->levelSO, &handMade[9]);
    EXPECT_EQ(mission->GetTargetScore(), 709);
    EXPECT_EQ(mission->GetWidth(), 2);
    mission->Load(11);
    EXPECT_EQ(mission->levelSO, &random);
    // The random target goes by the overall level number: the first random level after ten
    // hand-made ones is level 11, not level 1 again.
    EXPECT_EQ(mission->GetTargetScore(), 26000);
    EXPECT_EQ(mission->GetWidth(), 10);
    // Addresses are compared, so the getter must hand out the definition's own list and not a
    // copy.
    EXPECT_EQ(&mission->GetAvaliableGemSOList(), &random.gemList);
}

TEST_F(Missions, HandMadeLayoutGivesEmptyCellsAndKeepsGemsAboveThem) {
    LevelSO shaped = MakeLevel({"CCB", "ABA", "BA."});
    mission->levelSOArray = {&shaped};
    BuildFromMission(1);
    EXPECT_EQ(Board(), (std::vector<std::string>{"CCB", "ABA", "BA."}));
    EXPECT_TRUE(board->IsEmpty(2, 0));
    // Building the board applies no gravity; a gem above a gap hangs there until the fall is run.
    EXPECT_EQ(board->GetGemSO(2, 1), Kind('A'));  // not fallen yet
    ExpectConsistent();
}

TEST_F(Missions, RandomBoardDrawsOneKindPerCellInCreationOrder) {
    Engine::Random::InitState(77);
    std::vector<const Corvane::GemSO*> expected;
    // Predicts the board from the same seed, one draw per cell. A further draw anywhere in loading
    // or building would shift the sequence and fail the comparison.
    for (int i = 0; i < 100; ++i) expected.push_back(random.gemList[static_cast<size_t>(Engine::Random::Range(0, 5))]);

    Engine::Random::InitState(77);
    BuildFromMission(3);
    std::vector<const Corvane::GemSO*> drawn;
    // Columns are read outermost and upward to match the order in which the grid creates its
    // cells.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) drawn.push_back(board->GetGemSO(x, y));
    EXPECT_EQ(drawn, expected);
    ExpectConsistent();

    const auto first = Board();
    // The seed is not set again, so the second board continues the sequence and must come out
    // different.
    BuildFromMission(3);
    EXPECT_EQ(board->GetGridWidth(), 10);
    EXPECT_NE(Board(), first);
}

TEST_F(Missions, EmptyArrayStartsOnTheRandomDefinition) {
    mission->Load(1);
    EXPECT_EQ(mission->levelSO, &random);
    EXPECT_EQ(mission->GetTargetScore(), 1000);
}

TEST(LevelSO, IsInValidNamesTheUnplayableShapes) {
    Corvane::GemSO kind;
    auto layout = [&](int n) { return std::vector<Corvane::LevelGridPosition>(static_cast<size_t>(n)); };
    struct Case {
        const char* name;
        int w, h;
        bool hasKinds;
        int entries;
        bool invalid;
    };
    // A layout needs exactly width * height entries, here 6. The zero-sized cases have a matching
    // count of 0 entries, so only the size itself can make them invalid.
    for (const Case& c : {Case{"ok", 3, 2, true, 6, false}, Case{"zero width", 0, 2, true, 0, true},
                          Case{"zero height", 3, 0, true, 0, true}, Case{"no kinds", 3, 2, false, 6, true},
                          Case{"short layout", 3, 2, true, 5, true}, Case{"long layout", 3, 2, true, 7, true}}) {
        LevelSO level;
        level.width = c.w;
        level.height = c.h;
        if (c.hasKinds) level.gemList = {&kind};
        level.levelGridPositionList = layout(c.entries);
        EXPECT_EQ(level.IsInValid(), c.invalid) << c.name;
    }
    Corvane::LevelGridPosition entry{&kind, 4, 7, false};
    EXPECT_EQ(entry.ToString(), "4,7");
}

TEST_F(Missions, RandomLevelTargetsSaturateInsteadOfWrapping) {
    int previous = 0;
    // 4140 is the last level whose target fits an int, at 2146590000; for 4141 the formula gives
    // 2147626000, above the limit of 2147483647. From there on the target must stay at the limit
    // and never drop.
    for (int level : {4140, 4141, 4142, 65536, 2147483646, 2147483647}) {
        int target = ScoreMission::RandomLevelTargetScore(level);
        EXPECT_GE(target, previous) << "level " << level;
        previous = target;
    }
    EXPECT_EQ(ScoreMission::RandomLevelTargetScore(2147483647), 2147483647);
    EXPECT_EQ(ScoreMission::RandomLevelTargetScore(4140), 4140 * 1000 + 2070 * 2070 * 500);
}

}  // namespace
