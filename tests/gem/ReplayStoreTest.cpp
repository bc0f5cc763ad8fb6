/*
 * Exercises the on-disk store of finished games through Keep, Recent, Best and Load. Each kept
 * game enters a bounded list, newest first, while the best score of each mode is held apart from
 * that list and survives when the game drops out of it. Reading tolerates damage: a bad file costs
 * only its own entry and a log line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gem/ReplayStore.h"
#include "support/WorldFixture.h"

using Corvane::Replay;
using Corvane::ReplayStore;

namespace {

class ReplayStoreTest : public Testing::WorldFixture {
protected:
    // Derives the seed from the score, so games with different scores differ in more than the
    // score itself.
    static Replay Game(Replay::Mode mode, int64_t score) {
        Replay r;
        r.mode = mode;
        r.seed = static_cast<uint64_t>(score) * 7;
        r.finalScore = score;
        r.finalStep = 600;
        r.inputs = {{100, Replay::Input::Kind::Tap, 1, 2}};
        return r;
    }
    void Keep(const Replay& r) {
        std::string error;
        // ASSERT leaves only this helper, not the test that called it; the failure is still
        // recorded.
        ASSERT_TRUE(ReplayStore::Keep(r, error)) << error;
    }
};

TEST_F(ReplayStoreTest, KeepsTheLastGamesAndTheBestOfEachMode) {
    // Game 3 gets the top score early on purpose: it falls out of the recent list, and only the
    // separate best record can still return 9000.
    for (int i = 1; i <= 25; ++i) Keep(Game(Replay::Mode::Classic, i == 3 ? 9000 : i * 10));
    Keep(Game(Replay::Mode::TimeRush, 40));

    auto recent = ReplayStore::Recent();
    ASSERT_EQ(recent.size(), ReplayStore::kRecentKept);
    EXPECT_EQ(recent.front().replay.mode, Replay::Mode::TimeRush);  // newest first
    // Game 7 scored 7 * 10 = 70. With 26 games kept in total and six dropped, 20 remain.
    EXPECT_EQ(recent.back().replay.finalScore, 70);                 // games 1 to 6 are gone
    ASSERT_TRUE(ReplayStore::Best(Replay::Mode::Classic));
    EXPECT_EQ(ReplayStore::Best(Replay::Mode::Classic)->finalScore, 9000);  // outlives the recent list
    EXPECT_EQ(ReplayStore::Best(Replay::Mode::TimeRush)->finalScore, 40);
    EXPECT_FALSE(ReplayStore::Best(Replay::Mode::Daily));
    for (auto& entry : std::filesystem::directory_iterator(ReplayStore::Folder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(ReplayStoreTest, ADamagedFileIsSkippedWithALineAndTheOthersKept) {
    Keep(Game(Replay::Mode::Classic, 10));
    Keep(Game(Replay::Mode::Classic, 20));
    Keep(Game(Replay::Mode::Classic, 30));
    // Newest first, so index 1 is the game that scored 20.
    std::string middle = ReplayStore::Recent()[1].path;
    {
        // Opening for both reading and writing does not truncate, so a single byte changes and the
        // file keeps its length.
        std::fstream file(middle, std::ios::in | std::ios::out);
        file.seekp(12);
        file.put('#');
    }
    std::ofstream(ReplayStore::Folder() + "/game-77x.replay") << "not ours";  // a stray name is left alone
    std::filesystem::create_directory(ReplayStore::Folder() + "/game-50.replay");  // nor a folder read as a game

    Engine::Log::Capture capture;
    auto recent = ReplayStore::Recent();
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].replay.finalScore, 30);
    EXPECT_EQ(recent[1].replay.finalScore, 10);
    EXPECT_TRUE(capture.Contains(middle));

    std::string error;
    EXPECT_FALSE(ReplayStore::Load(middle, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // A later game still finds its number past the damaged ones.
    Keep(Game(Replay::Mode::Classic, 40));
    EXPECT_EQ(ReplayStore::Recent().front().replay.finalScore, 40);
}

}  // namespace
