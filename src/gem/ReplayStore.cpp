/*
 * Stores finished games as replay codes, one to a file, and reads them back. Keep writes the new
 * game under the next number, prunes the oldest and then updates the mode's best; Recent and Best
 * read through Load, log what fails and carry on without it. The file names are the only record of
 * order, so the name Keep builds and the one RecentNumber parses must stay in step.
 */
#include "gem/ReplayStore.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SafeFile.h"

namespace Corvane {

namespace {
namespace fs = std::filesystem;

constexpr size_t kMaxFileBytes = 1 << 20;
constexpr const char* kRecentPrefix = "game-";
constexpr const char* kSuffix = ".replay";

// The N of "game-N.replay", or -1 for any other name.
long long RecentNumber(const std::string& name) {
    const std::string prefix = kRecentPrefix, suffix = kSuffix;
    // The <= also rules out "game-.replay", which has no digits to convert.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Fifteen digits fit a long long, so stoll below cannot throw.
    if (digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(digits);
}

// The kept games' numbers and paths, newest first.
std::vector<std::pair<long long, std::string>> RecentFiles() {
    std::vector<std::pair<long long, std::string>> files;
    std::error_code ec;
    // The error_code forms do not throw for a folder that is missing or unreadable; the list then
    // just ends, empty if it never opened.
    for (fs::directory_iterator it(ReplayStore::Folder(), ec), end; !ec && it != end; it.increment(ec)) {
        long long n = RecentNumber(it->path().filename().string());
        if (n >= 0) files.emplace_back(n, it->path().string());
    }
    // Compared as numbers, since by name "game-10" would come before "game-9".
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return files;
}

std::string BestPath(Replay::Mode mode) {
    return ReplayStore::Folder() + "/best-" + Replay::ModeName(mode) + kSuffix;
}
}  // namespace

std::string ReplayStore::Folder() { return Engine::Application::persistentDataPath() + "/replays"; }

std::optional<Replay> ReplayStore::Load(const std::string& path, std::string& error) {
    std::optional<std::string> bytes;
    if (!Engine::SafeFile::ReadAll(path, kMaxFileBytes, bytes, error)) return std::nullopt;
    // A read that succeeds without bytes means there is no such file.
    if (!bytes) {
        error = path + ": no such replay";
        return std::nullopt;
    }
    std::string why;
    auto replay = Replay::Decode(*bytes, why);
    if (!replay) error = path + ": " + why;
    return replay;
}

bool ReplayStore::Keep(const Replay& replay, std::string& error) {
    auto files = RecentFiles();
    // One above the highest number present, so gaps are not refilled: 3 and 5 are followed by 6.
    const long long next = files.empty() ? 1 : files.front().first + 1;
    const std::string code = replay.Encode() + "\n";
    if (!Engine::SafeFile::Write(Folder() + "/" + kRecentPrefix + std::to_string(next) + kSuffix, code, error)) return false;
    // The oldest beyond the kept number go, once the newest is safely on the disk.
    for (size_t i = kRecentKept - 1; i < files.size(); ++i) {
        // The list predates the write, so entries 0 to 18 and the new game make the 20 kept. A
        // failed removal is ignored; the file is listed again at the next Keep.
        std::error_code ec;
        fs::remove(files[i].second, ec);
    }
    auto best = Best(replay.mode);
    // A tie keeps the earlier game, and a best file that cannot be loaded counts as none and is
    // replaced. A false from here can follow a numbered copy already written.
    if (!best || replay.finalScore > best->finalScore) return Engine::SafeFile::Write(BestPath(replay.mode), code, error);
    return true;
}

std::vector<ReplayStore::Entry> ReplayStore::Recent() {
    std::vector<Entry> entries;
    for (auto& [number, path] : RecentFiles()) {
        std::string error;
        if (auto replay = Load(path, error))
            entries.push_back({path, std::move(*replay)});
        else
            Engine::Log::Error(error + "; skipped");
    }
    return entries;
}

std::optional<Replay> ReplayStore::Best(Replay::Mode mode) {
    std::string path = BestPath(mode), error;
    std::error_code ec;
    // Having no best game yet is normal, so it returns without the log line Load's error would
    // cause.
    if (!fs::exists(path, ec)) return std::nullopt;
    auto replay = Load(path, error);
    if (!replay) Engine::Log::Error(error + "; skipped");
    return replay;
}

}  // namespace Corvane
