/*
 * Compares the integers the store holds in memory with the file it keeps in the data folder. A
 * usual test sets values, saves, and opens the folder again to act as a restart, since Open drops
 * the memory and reads the disk. Files that cannot be used are moved to a name ending in .corrupt,
 * and a captured log lets the tests count the error lines. Later tests add the background writer
 * and the sandbox, which must keep the same promises about what reaches the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "platform/core/Log.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;
using Engine::PreferenceStore;

namespace {

class PreferenceStoreTest : public Testing::WorldFixture {
protected:
    fs::path File() { return dataDir / PreferenceStore::kFileName; }
    // Puts a file in place before Open reads it. The unnamed stream closes at the end of the
    // statement, so the text is on disk when this returns.
    void Write(const std::string& text) {
        fs::create_directories(dataDir);
        std::ofstream(File()) << text;
    }
};

TEST_F(PreferenceStoreTest, ValuesSurviveAReopen) {
    // The key is not stored yet, so the caller's default comes back.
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
    // The temporary name must not be left behind after a save that worked.
    EXPECT_FALSE(fs::exists(dataDir / "preferences.json.tmp"));
}

TEST_F(PreferenceStoreTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
    PreferenceStore::SetInt("glimmer_score", 100);
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::SetInt("glimmer_score", 999);
    // Makes the next save stop short of its rename. The new value has then not replaced the old
    // file, so reopening gives 100 and not 999.
    PreferenceStore::FailNextSaveBeforeRename();
    EXPECT_FALSE(PreferenceStore::Save());
    PreferenceStore::Open(dataDir.string());  // the next start of the program
    EXPECT_EQ(PreferenceStore::GetInt("glimmer_score"), 100);
}

TEST_F(PreferenceStoreTest, CorruptFilesAreReportedKeptAndReplacedByDefaults) {
    // Four kinds of damage: JSON cut short, a list in place of an object, text where an integer
    // belongs, and bytes that are no JSON at all.
    const char* cases[] = {"{\"maxScore\": 12", "[1, 2]", "{\"maxScore\": \"high\"}", "\x01\x02garbage"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Starts from an empty folder, so a .corrupt file from the case before cannot satisfy the
        // checks of this one.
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
        // The file set aside must match the original byte for byte, so that a user's data can
        // still be recovered by hand.
        EXPECT_EQ(content, text);
        // After a bad file the store has to remain usable and be able to write a new one.
        PreferenceStore::SetInt("maxScore", 5);
        EXPECT_TRUE(PreferenceStore::Save());
    }
}

TEST_F(PreferenceStoreTest, UnwritableFolderKeepsValuesInMemoryWithOneErrorLine) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    // Mode 0500 lets the folder be read and entered but not written to, so no save can create its
    // file. The mode is put back at the end so that the folder can be removed.
    fs::create_directories(dataDir);
    ::chmod(dataDir.c_str(), 0500);
    Engine::Log::Capture log;
    PreferenceStore::Open(dataDir.string());
    PreferenceStore::SetInt("maxScore", 7);
    EXPECT_FALSE(PreferenceStore::Save());
    EXPECT_FALSE(PreferenceStore::Save());
    // Two saves failed, but the failure is reported once; a game that saves often would otherwise
    // flood the log.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 7);
    ::chmod(dataDir.c_str(), 0700);
}

TEST_F(PreferenceStoreTest, FolderThatIsAFileFailsWithOneErrorLine) {
    fs::create_directories(dataDir);
    // A plain file stands where the folder should be. Unlike the permission bits above, this stops
    // root as well.
    std::ofstream(dataDir / "blocker") << "x";
    Engine::Log::Capture log;
    PreferenceStore::Open((dataDir / "blocker").string());
    PreferenceStore::SetInt("maxScore", 7);
    EXPECT_FALSE(PreferenceStore::Save());
    EXPECT_FALSE(PreferenceStore::Save());
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 7);
}

TEST_F(PreferenceStoreTest, AFileThatExistsButCannotBeReadIsKeptNotOverwritten) {
    // A socket at the file's name exists but cannot be opened, even by root.
    fs::create_directories(dataDir);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroed first, so the name copied into it ends with a null byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string name = PreferenceStore::kFileName;  // relative: socket paths are short
    std::copy(name.begin(), name.end(), address.sun_path);
    fs::path previous = fs::current_path();
    // bind resolves the short name against the current folder, so that is changed for the one
    // call. It is restored before the result is checked, because a failed ASSERT leaves the test
    // at once.
    fs::current_path(dataDir);
    int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    fs::current_path(previous);
    ASSERT_EQ(bound, 0);
    Engine::Log::Capture log;
    PreferenceStore::Open(dataDir.string());
    PreferenceStore::SetInt("maxScore", 5);
    EXPECT_TRUE(PreferenceStore::Save());
    ::close(fd);
    // The unreadable entry was moved aside as it was, which freed the name for the regular file
    // the save then wrote.
    EXPECT_TRUE(fs::is_socket(dataDir / "preferences.json.corrupt"));
    EXPECT_TRUE(fs::is_regular_file(File()));
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors().front().find(File().string()), std::string::npos);
}

TEST_F(PreferenceStoreTest, ValuesOutsideThe32BitRangeAreDroppedByNameAndTheRestKept) {
    // 4294967299 is 2^32 + 3 and would turn into a harmless-looking 3 if it were cut to 32 bits.
    // 2147483647 and -2147483648 are the exact limits and must be kept, while one below the lower
    // limit is dropped.
    Write("{\"glimmer_level\": 4294967299, \"maxScore\": 9223372036854775807, \"low\": -2147483649,"
          " \"huge\": 18446744073709551615, \"props_hammer\": 3, \"top\": 2147483647, \"bottom\": -2147483648}");
    Engine::Log::Capture log;
    PreferenceStore::Open(dataDir.string());
    for (const char* key : {"glimmer_level", "maxScore", "low", "huge"}) {
        EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
        bool named = false;
        // The key is searched with its quotes, so the message has to name it in full.
        for (auto& e : log.Errors()) named = named || e.find(std::string("\"") + key + "\"") != std::string::npos;
        EXPECT_TRUE(named) << key;
    }
    EXPECT_EQ(log.Errors().size(), 4u);
    EXPECT_EQ(PreferenceStore::GetInt("props_hammer"), 3);
    EXPECT_EQ(PreferenceStore::GetInt("top"), 2147483647);
    // Written as a subtraction because 2147483648 on its own does not fit an int.
    EXPECT_EQ(PreferenceStore::GetInt("bottom"), -2147483647 - 1);
    // Dropping single keys does not make the file corrupt, so nothing is set aside.
    EXPECT_FALSE(fs::exists(dataDir / "preferences.json.corrupt"));
}

TEST_F(PreferenceStoreTest, AnIntegerBeyond64BitsDropsOnlyItsKey) {
    // Values past both ends of the 64-bit range; the last is 2^64, the first that an unsigned
    // 64-bit integer cannot hold.
    for (const char* number : {"99999999999999999999999", "-99999999999999999999999", "18446744073709551616"}) {
        SCOPED_TRACE(number);
        fs::remove_all(dataDir);
        Write(std::string("{\"maxScore\": 16500, \"glimmer_level\": ") + number + ", \"is_timerush_unlock\": 1}");
        Engine::Log::Capture log;
        PreferenceStore::Open(dataDir.string());
        EXPECT_FALSE(PreferenceStore::HasKey("glimmer_level"));
        EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 16500);
        EXPECT_EQ(PreferenceStore::GetInt("is_timerush_unlock"), 1);
        ASSERT_EQ(log.Errors().size(), 1u);
        // The message repeats the digits as they stand in the file, which a detour through a
        // floating-point number would have lost.
        EXPECT_NE(log.Errors()[0].find("\"glimmer_level\" (" + std::string(number) + ")"), std::string::npos) << log.Errors()[0];
        EXPECT_FALSE(fs::exists(dataDir / "preferences.json.corrupt"));
    }
    // A number with a fraction or an exponent is no integer at all: the file is set aside.
    for (const char* number : {"12.0", "1e30", "-0.5"}) {
        SCOPED_TRACE(number);
        fs::remove_all(dataDir);
        // The written form decides: 12.0 equals a whole number but still has a fraction part, so
        // it is refused like the others.
        Write(std::string("{\"maxScore\": ") + number + "}");
        Engine::Log::Capture log;
        PreferenceStore::Open(dataDir.string());
        EXPECT_TRUE(fs::exists(dataDir / "preferences.json.corrupt"));
    }
}

TEST_F(PreferenceStoreTest, AnOversizedFileIsRefusedAsCorrupt) {
    // Five mebibytes of spaces before the closing brace are still valid JSON, so the size alone is
    // the reason for the refusal.
    std::string text = "{\"maxScore\": 12" + std::string(5 * 1024 * 1024, ' ') + "}";
    Write(text);
    Engine::Log::Capture log;
    PreferenceStore::Open(dataDir.string());
    EXPECT_FALSE(PreferenceStore::HasKey("maxScore"));
    ASSERT_EQ(log.Errors().size(), 2u);  // refused, and where it was kept
    EXPECT_NE(log.Errors().front().find(File().string()), std::string::npos);
    // The length shows that the file was kept whole, not cut at the limit.
    EXPECT_EQ(fs::file_size(dataDir / "preferences.json.corrupt"), text.size());
}

TEST_F(PreferenceStoreTest, ALeftoverAtTheOldTemporaryNameDoesNotStopASave) {
    // A folder blocks the name for any file, so a save can succeed here only if it does not depend
    // on that name being free.
    fs::create_directories(dataDir / "preferences.json.tmp");
    PreferenceStore::SetInt("maxScore", 9);
    EXPECT_TRUE(PreferenceStore::Save());
    PreferenceStore::Open(dataDir.string());
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 9);
}

// Saves of play handed to the writer thread: the file ends with the newest values, in the order
// the saves were made, and a failure is still reported once, by the next save.
TEST_F(PreferenceStoreTest, BackgroundSavesReachTheFileInOrderAndReportFailures) {
    // Switches background saving off again in its destructor. A failed ASSERT returns from the
    // test early, and the setting is static, so later tests would otherwise inherit it.
    struct On {
        On() { PreferenceStore::SetBackgroundSaving(true); }
        ~On() { PreferenceStore::SetBackgroundSaving(false); }
    } on;
    // The level rises with every save handed over. If an older save were written after a newer
    // one, the file would end with less than 50.
    for (int level = 1; level <= 50; ++level) {
        PreferenceStore::SetInt("glimmer_level", level);
        PreferenceStore::SaveInBackground();
    }
    PreferenceStore::SetInt("maxScore", 300);
    ASSERT_TRUE(PreferenceStore::Save());  // waits for the writer, then writes itself
    PreferenceStore::Open(dataDir.string());
    EXPECT_EQ(PreferenceStore::GetInt("glimmer_level"), 50);
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 300);

    fs::create_directories(dataDir);
    std::ofstream(dataDir / "blocker") << "x";
    Engine::Log::Capture log;
    // The second half points the store at a plain file, so both background saves below must fail.
    PreferenceStore::Open((dataDir / "blocker").string());
    PreferenceStore::SetInt("maxScore", 7);
    PreferenceStore::SaveInBackground();
    PreferenceStore::SaveInBackground();
    // The writer runs on its own thread; counting the errors before it has finished could miss the
    // failure.
    PreferenceStore::WaitForSaves();
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 7);
}

}  // namespace

namespace {

TEST_F(PreferenceStoreTest, ASandboxWritesNothingAndPutsTheValuesBack) {
    PreferenceStore::SetInt("maxScore", 500);
    ASSERT_TRUE(PreferenceStore::Save());
    // From here on changes stay in memory, and the values held so far are kept for EndSandbox to
    // restore.
    PreferenceStore::BeginSandbox();
    PreferenceStore::SetInt("maxScore", 9000);
    PreferenceStore::SetInt("glimmer_level", 7);
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 9000);  // the game inside sees its own writes
    // Save reports success although it writes nothing, so the code inside the sandbox needs no
    // special case.
    EXPECT_TRUE(PreferenceStore::Save());
    // Tries the second way to the disk as well; the background writer has to respect the sandbox
    // like the direct save.
    PreferenceStore::SetBackgroundSaving(true);
    PreferenceStore::SaveInBackground();
    PreferenceStore::SetBackgroundSaving(false);
    // Brings maxScore back to 500 and removes glimmer_level, which did not exist before the
    // sandbox began.
    PreferenceStore::EndSandbox();
    EXPECT_FALSE(PreferenceStore::IsSandboxed());
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 500);
    EXPECT_FALSE(PreferenceStore::HasKey("glimmer_level"));
    PreferenceStore::Open(dataDir.string());  // and the disk never saw the sandbox
    EXPECT_EQ(PreferenceStore::GetInt("maxScore"), 500);
    EXPECT_FALSE(PreferenceStore::HasKey("glimmer_level"));
}

}  // namespace
