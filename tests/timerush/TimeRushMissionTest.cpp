/*
 * Checks what a mission supplies for a stage: the growth interval, the kinds that may grow, the
 * stage asset, the target score and the starting board. Create without arguments leaves no
 * authored stages, so the random stage serves the numbers loaded; with drawings and targets, those
 * stages come first. The stage tables load a number and query the mission directly, while the
 * starting-board cases step one frame to let the game begin. The last test leaves the fixture
 * aside and checks the shipped assets.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "content/AssetDatabase.h"
#include "platform/core/PreferenceStore.h"
#include "timerush/TimeRushFixture.h"
#include "timerush/TimeRushRepository.h"

namespace {

using Corvane::TimeRushMission;

class TimeRushMissionTest : public Testing::TimeRushFixture {};

// The interval drops by 0.1 s a stage up to stage 3, holds to stage 19, then falls by 0.01 s a
// stage: stage 29 gives 0.3 - 10 * 0.01 = 0.2. Stage 45 would be 0.04 and is held at 0.05.
TEST_F(TimeRushMissionTest, GrowthIntervalByStage) {
    Create();
    struct Case {
        int stage;
        float interval;
    } cases[] = {{1, 0.5f}, {2, 0.4f}, {3, 0.3f}, {19, 0.3f}, {20, 0.29f}, {29, 0.2f}, {45, 0.05f}, {100, 0.05f}};
    for (const Case& c : cases) {
        mission->Load(c.stage);
        EXPECT_NEAR(mission->GetGrowupTimeMax(), c.interval, 1e-6f) << c.stage;
    }
    mission->Load(44);
    EXPECT_GT(mission->GetGrowupTimeMax(), 0.05f);
    mission->Load(100);
    EXPECT_EQ(mission->GetGrowupTimeMax(), TimeRushMission::growupTimeMinLimit);
    // The raw value is below zero by stage 100; the limit is applied in GetGrowupTimeMax, not
    // here.
    EXPECT_LT(mission->CalculateGroupTimeMax(), 0);
}

TEST_F(TimeRushMissionTest, OnlyTheFirstKindsOfTheStageListGrow) {
    Create();
    // A list shorter than the stage allows sets the count: the last case has two kinds where stage
    // 1 would grow three.
    struct Case {
        int stage;
        size_t kinds;
        int listSize;
    } cases[] = {{1, 3, 6}, {3, 3, 6}, {4, 4, 6}, {7, 5, 6}, {11, 5, 6}, {12, 6, 8}, {1, 2, 2}};
    for (const Case& c : cases) {
        std::vector<const Corvane::GemSO*> list;
        for (char k : std::string("ABCDEFP.").substr(0, static_cast<size_t>(c.listSize)))
            list.push_back(k == '.' ? Kind('A') : Kind(k));
        // Kinds are identities: an eighth distinct kind stands in for the '.' slot.
        static Corvane::GemSO eighth;
        if (c.listSize == 8) list[7] = &eighth;
        randomStage.gemList = list;
        mission->Load(c.stage);
        std::set<const Corvane::GemSO*> seen;
        // With even odds, 400 draws make it all but impossible to miss one of at most six kinds.
        for (int i = 0; i < 400; ++i) seen.insert(mission->GetRandomGemSO());
        EXPECT_EQ(seen.size(), c.kinds) << "stage " << c.stage;
        // The size matches and these kinds are all present, so no later kind in the list was
        // drawn.
        for (size_t i = 0; i < c.kinds; ++i) EXPECT_TRUE(seen.count(list[i])) << "stage " << c.stage << " kind " << i;
    }
}

TEST_F(TimeRushMissionTest, AuthoredStagesFirstThenTheRandomStage) {
    Create({{"AB", "BA"}, {"AA", "BB"}}, {120, 340});
    struct Case {
        int stage;
        const Corvane::LevelSO* asset;
        int target;
    } cases[] = {{1, &stageLevels[0], 120}, {2, &stageLevels[1], 340}, {3, &randomStage, 500}, {9, &randomStage, 500}};
    for (const Case& c : cases) {
        mission->Load(c.stage);
        EXPECT_EQ(mission->levelSO, c.asset) << c.stage;
        EXPECT_EQ(mission->GetLevelSO(c.stage), c.asset) << c.stage;
        EXPECT_EQ(mission->GetTargetScore(), c.target) << c.stage;
        EXPECT_EQ(mission->GetLevel(), c.stage);
    }
}

TEST_F(TimeRushMissionTest, RandomStagesTargetsAre100Then300Then500) {
    Create();
    for (auto [stage, target] : {std::pair{1, 100}, {2, 300}, {3, 500}, {50, 500}}) {
        mission->Load(stage);
        EXPECT_EQ(mission->GetTargetScore(), target) << stage;
    }
}

TEST_F(TimeRushMissionTest, RandomStartFillsTheBottomThreeRows) {
    Create();
    Step();
    EXPECT_EQ(rush->gridWidth, 8);
    EXPECT_EQ(rush->gridHeight, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(rush->IsEmpty(x, y), y >= 3) << x << "," << y;
}

TEST_F(TimeRushMissionTest, AuthoredStartUsesTheLayout) {
    Create({{"....", "A...", "BAB."}});
    Step();
    EXPECT_THAT(Rows(), ::testing::ElementsAre("....", "A...", "BAB."));
}

TEST_F(TimeRushMissionTest, BestScoreIsStoredUnderItsKeyAndReadsZeroWhenMissing) {
    auto& repo = Corvane::TimeRushRepository::Instance();
    EXPECT_EQ(repo.GetBestScore(), 0);
    repo.SetBestScore(730);
    EXPECT_EQ(Engine::PreferenceStore::GetInt("timerush_best_score", 0), 730);
    // Opening the store again reads it back from the data directory, where a value held only in
    // memory would be lost.
    Engine::PreferenceStore::Open(dataDir.string());
    EXPECT_EQ(repo.GetBestScore(), 730) << "saved at once";
}

TEST(TimeRushAssetsTest, ShippedStagesAreAnEightByTenBoardWithGrowingKindLists) {
    const auto error = Corvane::AssetDatabase::EnsureLoaded();
    // Stops on a failed load, since the checks below index and dereference what was loaded.
    ASSERT_FALSE(error.has_value()) << *error;
    const auto& assets = Corvane::AssetDatabase::Instance();
    const auto stages = assets.TimeRushStages();
    ASSERT_GE(stages.size(), 2u);
    ASSERT_NE(assets.TimeRushRandomLevel(), nullptr);
    EXPECT_EQ(stages[0]->width, 8);
    EXPECT_EQ(stages[0]->height, 10);
    EXPECT_EQ(stages[0]->targetScore, 100);
    EXPECT_EQ(stages[1]->targetScore, 300);
    for (const auto* stage : stages) {
        EXPECT_GE(stage->gemList.size(), 3u) << stage->name;
        for (const auto* kind : stage->gemList) EXPECT_FALSE(kind->isProps) << stage->name;
    }
    // From stage 12 on six kinds grow, and the random stage has to supply them once the authored
    // stages run out.
    EXPECT_GE(assets.TimeRushRandomLevel()->gemList.size(), 6u);
}

}  // namespace
