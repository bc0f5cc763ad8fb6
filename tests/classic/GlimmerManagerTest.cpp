/*
 * Checks how the level manager turns turn-cycle events into points, saved progress and the next
 * level. The helpers raise the events directly, so no gems have to be matched, and values put in
 * PreferenceStore before Start play the part of an earlier session. EndLevel stands for the end of
 * a level: a score at or above the target starts the next one, anything lower ends the game. Where
 * a test opens PreferenceStore again, it reads back what was written to disk.
 */
#include <gtest/gtest.h>

#include "classic/ClassicFixture.h"
#include "classic/GlimmerRepository.h"
#include "platform/core/PreferenceStore.h"

namespace {

using Corvane::GlimmerManager;
using Engine::PreferenceStore;

class GlimmerManagerTest : public Testing::ClassicFixture {
protected:
    // Ends the current level as the turn cycle does after its bonus.
    void EndLevel(int bounusCount = 0) {
        // The bonus comes first because its points are added on this event and the win or loss is
        // decided on OnLevelEnd. The state is set to GameOver in between, as it is when the real
        // cycle raises that event.
        AI::OnBounusComplete.Raise(AI::OnBounusEventArgs{nullptr, bounusCount, 0});
        ai->state = State::GameOver;
        ai->OnLevelEnd.Raise(ai, AI::EmptyEventArgs{});
    }
    void Matched(int n) { hub->TriggerMatchingComplete(nullptr, n); }
};

TEST_F(GlimmerManagerTest, FirstLaunchStartsLevelOneAtZeroOnTheRandomDefinition) {
    Start({}, {});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_FALSE(starts[0].isLevelUp);
    EXPECT_EQ(starts[0].level, 1);
    EXPECT_EQ(starts[0].score, 0);
    EXPECT_EQ(starts[0].bestScore, 0);
    EXPECT_EQ(starts[0].targetScore, 1000);
    EXPECT_EQ(starts[0].avaliableGemList, &randomLevel.gemList);
    EXPECT_EQ(board->GetGridWidth(), 8);
}

// A group gives n * n * 5, so 3 gems give 45; props give 10 a gem and the bonus 5. The score
// carries over from case to case, so the difference is compared.
TEST_F(GlimmerManagerTest, PointsPerSource) {
    Start({}, {});
    struct Case {
        const char* source;
        int n;
        int points;
    } cases[] = {{"group", 2, 20},  {"group", 3, 45},   {"group", 5, 125}, {"group", 10, 500},
                 {"props", 1, 10},  {"props", 7, 70},   {"bonus", 0, 0},   {"bonus", 9, 45}};
    for (const auto& c : cases) {
        int before = manager->GetScore();
        std::string source = c.source;
        if (source == "group") Matched(c.n);
        if (source == "props") hub->TriggerPropsDestoryComplete(nullptr, c.n);
        if (source == "bonus") AI::OnBounusComplete.Raise(AI::OnBounusEventArgs{nullptr, c.n, 0});
        EXPECT_EQ(manager->GetScore() - before, c.points) << c.source << " " << c.n;
    }
}

TEST_F(GlimmerManagerTest, MissionCompleteIsRaisedOnceWhenTheTargetIsFirstReached) {
    GlimmerManagerTest::Start({}, {});
    std::vector<int> scores;
    int completes = 0;
    auto s1 = manager->OnScoreChanged.Subscribe([&](GlimmerManager*, const auto& e) { scores.push_back(e.newScore); });
    auto s2 = GlimmerManager::OnMissionComplete.Subscribe([&] { ++completes; });
    // UpdateScore sets the score and does not add to it. The pair then adds 20 and crosses 1000;
    // the group of three adds 45 when the target is already passed.
    manager->UpdateScore(990);
    Matched(2);
    EXPECT_EQ(manager->GetScore(), 1010);
    EXPECT_EQ(completes, 1);
    Matched(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(scores, (std::vector<int>{990, 1010, 1055}));
}

TEST_F(GlimmerManagerTest, WonLevelStoresProgressAndStartsTheNextWithADelayedLevelUp) {
    PreferenceStore::SetInt("maxScore", 1200);
    Start({}, {});
    manager->UpdateScore(1500);
    double endTime = Engine::Time::time;
    EndLevel();
    PreferenceStore::Open(dataDir.string());  // what is on disk now
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 1500);
    EXPECT_EQ(PreferenceStore::GetInt("glimmer_level"), 2);
    EXPECT_EQ(PreferenceStore::GetInt("glimmer_score"), 1500);
    // The next level has started before EndLevel returns, while the level-up event comes 0.5 s
    // later: not yet after 0.4 s, there after 0.6 s.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(starts[1].isLevelUp);
    EXPECT_EQ(starts[1].level, 2);
    EXPECT_EQ(starts[1].score, 1500);
    EXPECT_EQ(starts[1].targetScore, 2500);
    EXPECT_EQ(ai->state, State::Busy);
    EXPECT_TRUE(levelUps.empty());
    StepSeconds(0.4f);
    EXPECT_TRUE(levelUps.empty());
    StepSeconds(0.2f);
    ASSERT_EQ(levelUps.size(), 1u);
    EXPECT_NEAR(levelUpTimes[0] - endTime, 0.5, 1.5 / 60);
    EXPECT_EQ(levelUps[0].level, 2);
    EXPECT_EQ(levelUps[0].score, 1500);
    EXPECT_EQ(levelUps[0].bestScore, 1500);
    EXPECT_EQ(levelUps[0].targetScore, 2500);
    EXPECT_TRUE(overs.empty());
}

// Losing deletes level and score on disk, so the restart has to work from the values the level
// began with: 600 points, not the 800 reached. It also stores level 3 again, which NewGame then
// removes. Level 1 is left unstored, since missing keys read as level 1 with no points.
TEST_F(GlimmerManagerTest, LostLevelDeletesProgressKeepsBestAndRestartReplaysItFromItsStartingScore) {
    PreferenceStore::SetInt("maxScore", 1200);
    PreferenceStore::SetInt("glimmer_level", 3);
    PreferenceStore::SetInt("glimmer_score", 600);
    Start({}, {});
    ASSERT_EQ(starts.back().level, 3);
    ASSERT_EQ(starts.back().score, 600);
    manager->UpdateScore(800);
    EndLevel();
    PreferenceStore::Open(dataDir.string());
    EXPECT_FALSE(PreferenceStore::HasKey("glimmer_level"));
    EXPECT_FALSE(PreferenceStore::HasKey("glimmer_score"));
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 1200);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].level, 3);
    EXPECT_EQ(overs[0].score, 800);
    EXPECT_FALSE(overs[0].isBestScore);
    EXPECT_EQ(overs[0].bestScore, 1200);

    manager->RestartGame();
    EXPECT_EQ(starts.back().level, 3);
    EXPECT_EQ(starts.back().score, 600);
    EXPECT_FALSE(starts.back().isLevelUp);
    EXPECT_EQ(manager->GetScore(), 600);
    EXPECT_EQ(PreferenceStore::GetInt("glimmer_level"), 3);

    manager->NewGame();
    EXPECT_EQ(starts.back().level, 1);
    EXPECT_EQ(starts.back().score, 0);
    EXPECT_EQ(starts.back().bestScore, 1200);
    EXPECT_FALSE(PreferenceStore::HasKey("glimmer_level"));
}

// 700 is below the target of 1000, so the level is lost, yet it beats the stored 300. The
// game-over event already carries the new best score.
TEST_F(GlimmerManagerTest, NewBestAtGameOverIsStoredAndReported) {
    PreferenceStore::SetInt("maxScore", 300);
    Start({}, {});
    manager->UpdateScore(700);
    EndLevel();
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_TRUE(overs[0].isBestScore);
    EXPECT_EQ(overs[0].bestScore, 700);
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 700);
}

// 990 plus 2 * 5 is exactly 1000, and a score equal to the target wins.
TEST_F(GlimmerManagerTest, BonusPointsCanWinTheLevel) {
    Start({}, {});
    manager->UpdateScore(990);
    EndLevel(2);  // 10 bonus points reach 1000 before the level-end decision
    EXPECT_TRUE(overs.empty());
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(starts[1].isLevelUp);
    EXPECT_EQ(starts[1].score, 1000);
}

TEST_F(GlimmerManagerTest, HandMadeLevelKeepsItsAuthoredTarget) {
    Start({{"AAB", "BBA"}, {"AB", "BA"}}, {300, 900});
    EXPECT_EQ(starts[0].targetScore, 300);
    EXPECT_EQ(board->GetGridWidth(), 3);
    manager->UpdateScore(300);
    EndLevel();
    EXPECT_EQ(starts[1].targetScore, 900);
    EXPECT_EQ(board->GetGridWidth(), 2);
    manager->UpdateScore(900);
    EndLevel();
    // Only two levels are authored, so the third falls back to the computed target.
    EXPECT_EQ(starts[2].level, 3);
    EXPECT_EQ(starts[2].targetScore, Corvane::ScoreMission::RandomLevelTargetScore(3));
}

TEST_F(GlimmerManagerTest, StageInformationCarriesScoreLevelAndTarget) {
    PreferenceStore::SetInt("glimmer_level", 2);
    PreferenceStore::SetInt("glimmer_score", 1234);
    std::vector<GlimmerManager::OnShowGameMissionEventArgs> shown, ended;
    auto s1 = GlimmerManager::OnShowGameMissionStart.Subscribe([&](const auto& e) { shown.push_back(e); });
    auto s2 = GlimmerManager::OnShowGameMissionEnd.Subscribe([&](const auto& e) { ended.push_back(e); });
    Start({}, {});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].score, 1234);
    EXPECT_EQ(shown[0].level, 2);
    EXPECT_EQ(shown[0].targetScore, 2500);
    EXPECT_TRUE(ended.empty());
    StepSeconds(2.05f);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].level, 2);
}

// The stored values and the size of the group matched, then the level expected at the start and
// the score expected after that group.
struct EdgeCase {
    int storedLevel, storedScore, groupSize;
    int level, score;
};

class StoredEdgesTest : public GlimmerManagerTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(StoredEdgesTest, StoredValuesAtTheEdgesNeitherWrapNorGoBelowLevelOne) {
    const EdgeCase& c = GetParam();
    PreferenceStore::SetInt("glimmer_level", c.storedLevel);
    PreferenceStore::SetInt("glimmer_score", c.storedScore);
    Start({}, {});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].level, c.level);
    // A target computed for a huge level must not overflow into a negative number.
    EXPECT_GT(starts[0].targetScore, 0);
    // In the third case 2147483600 plus 500 would pass the int limit, so the score stops at
    // 2147483647.
    Matched(c.groupSize);
    EXPECT_EQ(manager->GetScore(), c.score);
    manager->UpdateScore(2147483647);
    EndLevel();  // the target is reached: the next level is stored, never below the current one
    // Equality is allowed because the largest level has no number above it.
    EXPECT_GE(PreferenceStore::GetInt("glimmer_level"), c.level);
}

INSTANTIATE_TEST_SUITE_P(Edges, StoredEdgesTest,
                         ::testing::Values(EdgeCase{0, 0, 2, 1, 20}, EdgeCase{-7, 0, 2, 1, 20},
                                           EdgeCase{5000, 2147483600, 10, 5000, 2147483647},
                                           EdgeCase{2147483647, 2147483647, 2, 2147483647, 2147483647}));

}  // namespace
