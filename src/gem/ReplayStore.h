#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gem/Replay.h"

namespace Corvane {

// The finished games kept in the data folder's "replays" folder, one code a file: the last
// kRecentKept games ("game-N.replay", N counting up) and the best game of each mode
// ("best-MODE.replay"). Files are written as every save is (temporary file, rename); the code's
// checksum seals them, so a damaged file is skipped with a line and the others still load.
class ReplayStore {
public:
    static constexpr size_t kRecentKept = 20;

    struct Entry {
        std::string path;
        Replay replay;
    };

    static std::string Folder();
    // Keeps a finished game, and makes it its mode's best when it beats the stored one.
    static bool Keep(const Replay& replay, std::string& error);
    // The kept games, newest first.
    static std::vector<Entry> Recent();
    static std::optional<Replay> Best(Replay::Mode mode);
    // One replay file; nullopt with `error` naming the file when it cannot be read or is damaged.
    static std::optional<Replay> Load(const std::string& path, std::string& error);
};

}  // namespace Corvane
