/*
 * Checks how a data folder is kept to one writer and how files in it are replaced through
 * temporaries. The first two tests take, refuse and release the lock file, with a second open of
 * it playing the other process. The last one writes two temporaries, commits one, and cleans up
 * the other as if its run had been killed. Failures come back as a false result with the reason in
 * an error string.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/SafeFile.h"
#include "support/WorldFixture.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {

class SafeFileTest : public Testing::WorldFixture {
protected:
    // The lock is held through static Application calls, so it would outlast a test that fails
    // halfway; it is released before the base class tears down.
    void TearDown() override {
        Application::UnlockPersistentDataPath();
        WorldFixture::TearDown();
    }
    // Whether another open of the lock file could take the lock now (as a second process would).
    bool OthersCanLock() {
        int fd = ::open((dataDir / Application::kLockFileName).c_str(), O_RDWR | O_CREAT, 0644);
        // An flock belongs to the open file, not the process, so this second open conflicts with a
        // lock held by the same process. Closing the descriptor gives back a lock the probe
        // managed to take.
        bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return free;
    }
};

TEST_F(SafeFileTest, OneWriterPerDataFolder) {
    std::string error;
    ASSERT_TRUE(Application::LockPersistentDataPath(error)) << error;
    EXPECT_FALSE(OthersCanLock());
    // The lock file holds the owner's process id as text, which is how a refused run can name the
    // holder.
    std::ifstream pid(dataDir / Application::kLockFileName);
    int holder = 0;
    pid >> holder;
    EXPECT_EQ(holder, ::getpid());
    Application::UnlockPersistentDataPath();
    EXPECT_TRUE(OthersCanLock());

    // Held by "another process": the second one is told who holds it.
    int other = ::open((dataDir / Application::kLockFileName).c_str(), O_RDWR);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(Application::LockPersistentDataPath(error));
    EXPECT_NE(error.find(dataDir.string()), std::string::npos) << error;
    // The id expected is the test's own, since this process plays both sides.
    EXPECT_NE(error.find("in use by another Glimmerloom (process " + std::to_string(::getpid()) + ")"), std::string::npos)
        << error;
    // The message has to fit on one line, even though it carries a path and a reason.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    ::close(other);
}

TEST_F(SafeFileTest, ALockThatCannotBeTakenIsRefusedWithoutWritingThroughLinks) {
    // Whatever is at the lock's name, the run is refused with the reason, a target outside the
    // folder keeps its bytes and a dangling link creates nothing.
    fs::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside");
    fs::create_directories(dataDir);
    fs::path lock = dataDir / Application::kLockFileName;
    // Each make puts one obstacle at the lock's name, and reason is the part of the message that
    // must explain it.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(lock); }, "it is a folder"},
        {"a link to a file", [&] {
             std::ofstream(outside) << "precious";
             fs::create_symlink(outside, lock);
         }, "it is a link"},
        {"a dangling link", [&] { fs::create_symlink(outside, lock); }, "it is a link"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a link itself and not what it points to, so the outside file needs
        // its own removal before the next case.
        fs::remove_all(lock);
        fs::remove(outside);
        c.make();
        // Taken after make, because only the link to a file creates the target. For the dangling
        // link it is false, and the later comparison proves that locking created nothing.
        bool hadOutside = fs::exists(outside);
        std::string error;
        EXPECT_FALSE(Application::LockPersistentDataPath(error));
        EXPECT_NE(error.find(lock.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(fs::exists(outside), hadOutside);
        if (hadOutside) {
            std::ifstream in(outside);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "precious");
        }
    }
    fs::remove_all(lock);
    fs::remove(outside);
    // No lock file and a folder that takes none: nothing can be written there, the run goes on.
    std::string error;
    // A plain file stands where a parent folder would be needed, so the sub folder below it can't
    // be made.
    std::ofstream(dataDir / "a-file") << "x";
    Application::SetPersistentDataPath((dataDir / "a-file" / "sub").string());
    EXPECT_TRUE(Application::LockPersistentDataPath(error)) << error;
}

TEST_F(SafeFileTest, WritesGoThroughUniqueTemporariesThatAKilledRunLeavesForCleanUp) {
    std::string path = (dataDir / "sub" / "save.csv").string(), error;
    auto first = SafeFile::WriteTemporary(path, "one", error);
    auto second = SafeFile::WriteTemporary(path, "two", error);
    ASSERT_TRUE(first && second) << error;
    // Two writers of the same file get different names, so neither overwrites the other's
    // half-written data.
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(SafeFile::IsTemporaryOf(fs::path(*first).filename().string(), "save.csv"));
    // The real name stays untouched until a commit, so a run killed before that leaves any earlier
    // file whole.
    EXPECT_FALSE(fs::exists(path));
    // Clears a request left from earlier, so the checks below see only what the two commits do.
    Application::TakeStorageFlushRequest();
    // Only a committed file asks the browser build to copy the data folder to its storage.
    EXPECT_FALSE(SafeFile::Commit((dataDir / "gone.tmp-abcdef").string(), path, error));
    EXPECT_FALSE(Application::TakeStorageFlushRequest());
    // Only the second is committed; the first stays behind as the leftover of a killed run.
    ASSERT_TRUE(SafeFile::Commit(*second, path, error)) << error;
    EXPECT_TRUE(Application::TakeStorageFlushRequest());
    std::optional<std::string> bytes;
    ASSERT_TRUE(SafeFile::ReadAll(path, 100, bytes, error));
    EXPECT_EQ(bytes, "two");
    // These two look like temporaries but have endings of the wrong form, so the clean-up must
    // leave them alone.
    std::ofstream(dataDir / "sub" / "notes.tmp-x") << "not ours";
    std::ofstream(dataDir / "sub" / "save.csv.tmp-toolong") << "not ours";
    SafeFile::RemoveTemporaries((dataDir / "sub").string());
    EXPECT_FALSE(fs::exists(*first));
    EXPECT_TRUE(fs::exists(dataDir / "sub" / "notes.tmp-x"));
    EXPECT_TRUE(fs::exists(dataDir / "sub" / "save.csv.tmp-toolong"));
    EXPECT_TRUE(fs::exists(path));

    // A missing file counts as a successful read with no bytes, and the value left in bytes by the
    // read above is cleared.
    EXPECT_TRUE(SafeFile::ReadAll((dataDir / "none").string(), 100, bytes, error));
    EXPECT_FALSE(bytes);
    // The file holds three bytes, so a limit of 2 makes the read fail.
    EXPECT_FALSE(SafeFile::ReadAll(path, 2, bytes, error));
    EXPECT_FALSE(SafeFile::ReadAll(dataDir.string(), 100, bytes, error));  // a folder
}

}  // namespace
