#include <gtest/gtest.h>

#include "classic/GlimmerRepository.h"
#include "platform/core/PreferenceStore.h"
#include "support/WorldFixture.h"

namespace {

using Corvane::GlimmerRepository;
using Engine::PreferenceStore;

class GlimmerRepositoryTest : public Testing::WorldFixture {};

TEST_F(GlimmerRepositoryTest, FirstLaunchReadsTheDefaults) {
    auto info = GlimmerRepository::Instance().GetScoreMissionInfo();
    EXPECT_EQ(info.level, 1);
    EXPECT_EQ(info.score, 0);
    EXPECT_EQ(info.bestScore, 0);
}

TEST_F(GlimmerRepositoryTest, EveryWriteReachesTheFileAtOnce) {
    auto& repo = GlimmerRepository::Instance();
    repo.Save(1500, 3);
    repo.SetBestScore(1700);
    // A fresh read of the folder sees what a crash right now would leave behind.
    PreferenceStore::Open(dataDir.string());
    EXPECT_EQ(PreferenceStore::GetInt("glimmer_level", -1), 3);
    EXPECT_EQ(PreferenceStore::GetInt("glimmer_score", -1), 1500);
    EXPECT_EQ(PreferenceStore::GetInt("maxScore", -1), 1700);
}

TEST_F(GlimmerRepositoryTest, AKillAfterTheFirstWriteOfASaveLeavesAPairTheGameShowed) {
    // Stage 3 was entered with 1500 points; stage 4 is now entered with 2600. Whether the disk work
    // is done at once or by the writer thread, the file holds one pair or the other, never
    // stage 4 with 1500 points.
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background saving" : "saving at once");
        auto& repo = GlimmerRepository::Instance();
        PreferenceStore::SetBackgroundSaving(background);
        repo.Save(1500, 3);
        PreferenceStore::WaitForSaves();
        PreferenceStore::StopWritingAfterNextSave();
        repo.Save(2600, 4);
        PreferenceStore::SetBackgroundSaving(false);
        PreferenceStore::Open(dataDir.string());
        int level = PreferenceStore::GetInt("glimmer_level", -1), score = PreferenceStore::GetInt("glimmer_score", -1);
        EXPECT_TRUE((level == 3 && score == 1500) || (level == 4 && score == 2600)) << level << ", " << score;
        // A restart after a game over writes the lost stage back into an empty store, whole.
        repo.Reset();
        PreferenceStore::WaitForSaves();
        PreferenceStore::StopWritingAfterNextSave();
        repo.Save(900, 2);
        PreferenceStore::Open(dataDir.string());
        EXPECT_EQ(PreferenceStore::HasKey("glimmer_level"), PreferenceStore::HasKey("glimmer_score"));
    }
}

TEST_F(GlimmerRepositoryTest, ResetForgetsTheProgressButKeepsTheBestScore) {
    auto& repo = GlimmerRepository::Instance();
    repo.Save(800, 4);
    repo.SetBestScore(1200);
    repo.Reset();
    PreferenceStore::Open(dataDir.string());
    EXPECT_FALSE(PreferenceStore::HasKey("glimmer_level"));
    EXPECT_FALSE(PreferenceStore::HasKey("glimmer_score"));
    auto info = repo.GetScoreMissionInfo();
    EXPECT_EQ(info.level, 1);
    EXPECT_EQ(info.score, 0);
    EXPECT_EQ(info.bestScore, 1200);
}

}  // namespace
