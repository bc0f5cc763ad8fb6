/*
 * Replaces files through a temporary one and reads or opens them with checks on what kind of file
 * they are. A write runs in a fixed order: fill the temporary file, flush it, close it, rename it
 * over the target, then flush the folder. Failures come back as a false, empty or -1 result with a
 * message in `error`, and the descriptor or temporary file involved is released on the way out.
 */
#include "platform/core/SafeFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/core/Application.h"

namespace Engine::SafeFile {
namespace fs = std::filesystem;

namespace {
constexpr const char* kMarker = ".tmp-";

std::string Why() { return std::strerror(errno); }

bool WriteFully(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying a write that makes no progress could loop
        // forever.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which means the working folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);  // the rename itself reaches the disk; a failure here loses nothing already written
    ::close(fd);
}
}  // namespace

std::optional<std::string> WriteTemporary(const std::string& path, const std::string& bytes, std::string& error) {
    fs::path target(path);
    std::error_code ec;
    // The error code is not examined: if the folder is still missing, mkstemp fails below and
    // reports it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string pattern = path + kMarker + "XXXXXX";
    // mkstemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = path + ": cannot be written (" + Why() + ")";
        return std::nullopt;
    }
    std::string temporary(name.data());
    // mkstemp creates the file readable by its owner alone, hence the fchmod. The flush must come
    // before the rename, or a crash could leave the new name on incomplete data. The chain stops
    // at the first failure, so errno still belongs to that call.
    bool ok = WriteFully(fd, bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    if (!ok) error = path + ": writing failed (" + Why() + ")";
    // Closing can report a late write error; an earlier message is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = path + ": writing failed (" + Why() + ")";
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    return temporary;
}

bool Commit(const std::string& temporary, const std::string& path, std::string& error) {
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": cannot be replaced (" + Why() + ")";
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(fs::path(path).parent_path());
    Application::RequestStorageFlush();  // the browser copies its data folder to storage after the frame
    return true;
}

bool Write(const std::string& path, const std::string& bytes, std::string& error) {
    auto temporary = WriteTemporary(path, bytes, error);
    return temporary && Commit(*temporary, path, error);
}

bool IsTemporaryOf(const std::string& fileName, const std::string& name) {
    std::string prefix = name + kMarker;
    // The 6 is the length of mkstemp's suffix: "blocks.csv" (10) plus the marker (5) plus 6 makes
    // 21 characters.
    return fileName.size() == prefix.size() + 6 && fileName.compare(0, prefix.size(), prefix) == 0;
}

void RemoveTemporaries(const std::string& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Searching from the end finds the right marker even when the target's own name contains
        // one.
        size_t at = name.rfind(kMarker);
        if (at != std::string::npos && at > 0 && IsTemporaryOf(name, name.substr(0, at)) && it->is_regular_file(ec))
            fs::remove(it->path(), ec);
    }
}

int OpenInPlace(const std::string& path, int flags, std::string& error) {
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? "it is a link, which is not followed"
                : errno == EISDIR ? "it is a folder"
                : errno == ENXIO ? "it is not a regular file" : Why();
        return -1;
    }
    // Checks the opened descriptor rather than the path, so the answer holds for the very file
    // returned. This also catches a folder, which opens without error when the flags are
    // read-only.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadAll(const std::string& path, size_t maxBytes, std::optional<std::string>& bytes, std::string& error) {
    bytes.reset();
    struct stat info {};
    // Unlike OpenInPlace, this follows links.
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;  // no file, or no folder yet
        error = "cannot be read (" + Why() + ")";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "it is not a regular file";
        return false;
    }
    // A file of exactly `maxBytes` passes. The message rounds down to whole KB.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = "it is larger than " + std::to_string(maxBytes / 1024) + " KB";
        return false;
    }
    // Non-blocking, so a FIFO put there since the check can't hang the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot be read (" + Why() + ")";
        return false;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {  // replaced since the look above
        error = "it is not a regular file";
        ::close(fd);
        return false;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot be read (" + Why() + ")";
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > maxBytes) {  // it grew while being read
            error = "it is larger than " + std::to_string(maxBytes / 1024) + " KB";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    // Set only after a complete read; an empty file gives an empty string, not nullopt.
    bytes = std::move(text);
    return true;
}

}  // namespace Engine::SafeFile
