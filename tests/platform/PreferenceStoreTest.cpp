/*
 * Tests the preference file's life on disk: values change in memory, Save writes them out through
 * a temporary file and a rename, and Open reads the folder again as a new program start would. The
 * failure cases share one rule: the game keeps running on defaults or on values in memory, and the
 * log says why. Reopening the same folder is how the tests tell saved values from those merely
 * held in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/Log.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;
using Engine::PreferenceStore;

namespace {

class PreferenceStoreTest : public Testing::WorldFixture {
protected:
    fs::path File() { return dataDir / PreferenceStore::kFileName; }
    void Write(const std::string& text) {
        fs::create_directories(dataDir);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test calls Open.
        std::ofstream(File()) << text;
    }
};

TEST_F(PreferenceStoreTest, ValuesSurviveAReopen) {
    EXPECT_EQ(PreferenceStore::GetInt("glimmer_level", 1), 1);
    PreferenceStore::SetInt("glimmer_level", 4);
    PreferenceStore::SetInt("maxScore", 12000);
    PreferenceStore::SetInt("gone", 3);
    PreferenceStore::DeleteKey("gone");
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::Open(dataDir.string());
    EXPECT_EQ(PreferenceStore::GetInt("glimmer_level", 1), 4);
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 12000);
    EXPECT_FALSE(PreferenceStore::HasKey("gone"));
    // The temporary file must have been renamed over the real one, not copied and left behind.
    EXPECT_FALSE(fs::exists(dataDir / "preferences.json.tmp"));
}

TEST_F(PreferenceStoreTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
    PreferenceStore::SetInt("glimmer_score", 100);
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::SetInt("glimmer_score", 999);
    // Makes the next Save stop after its writing and before the rename, so 999 never reaches the
    // real file and 100 must come back.
    PreferenceStore::FailNextSaveBeforeRename();
    EXPECT_FALSE(PreferenceStore::Save());
    PreferenceStore::Open(dataDir.string());  // the next start of the program
    EXPECT_EQ(PreferenceStore::GetInt("glimmer_score"), 100);
}

TEST_F(PreferenceStoreTest, CorruptFilesAreReportedKeptAndReplacedByDefaults) {
    // In turn: a cut-off object, valid JSON that is not an object, a value of the wrong type, and
    // bytes that are not JSON.
    const char* cases[] = {"{\"maxScore\": 12", "[1, 2]", "{\"maxScore\": \"high\"}", "\x01\x02garbage"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Clears the copy set aside by the previous case, which could otherwise satisfy the checks
        // below.
        fs::remove_all(dataDir);
        Write(text);
        Engine::Log::Capture log;
        PreferenceStore::Open(dataDir.string());
        EXPECT_EQ(PreferenceStore::GetInt("maxScore", 0), 0);
        ASSERT_FALSE(log.Errors().empty());
        EXPECT_NE(log.Errors().front().find(File().string()), std::string::npos);
        EXPECT_TRUE(fs::exists(dataDir / "preferences.json.corrupt"));
        std::ifstream kept(dataDir / "preferences.json.corrupt");
        std::string content((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(content, text);
        // After the bad file has been set aside, the store must be able to save again.
        PreferenceStore::SetInt("maxScore", 5);
        EXPECT_TRUE(PreferenceStore::Save());
    }
}

TEST_F(PreferenceStoreTest, UnwritableFolderKeepsValuesInMemoryWithOneErrorLine) {
    // Permission bits do not stop root, so the save would succeed and the test would fail for no
    // good reason.
    if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    fs::create_directories(dataDir);
    ::chmod(dataDir.c_str(), 0500);
    Engine::Log::Capture log;
    PreferenceStore::Open(dataDir.string());
    PreferenceStore::SetInt("maxScore", 7);
    EXPECT_FALSE(PreferenceStore::Save());
    EXPECT_FALSE(PreferenceStore::Save());
    // Two failed saves, one line: a failure that persists must not fill the log.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 7);
    ::chmod(dataDir.c_str(), 0700);
}

TEST_F(PreferenceStoreTest, FolderThatIsAFileFailsWithOneErrorLine) {
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "blocker") << "x";
    Engine::Log::Capture log;
    // A regular file stands where the folder should be, so no preference file can be created below
    // it. Unlike the permission test, this one also works for root.
    PreferenceStore::Open((dataDir / "blocker").string());
    PreferenceStore::SetInt("maxScore", 7);
    EXPECT_FALSE(PreferenceStore::Save());
    EXPECT_FALSE(PreferenceStore::Save());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 7);
}

}  // namespace
