#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "gem/Replay.h"
#include "scenes/SceneTable.h"

namespace Corvane {

// Everything the command line can set.
struct AppOptions {
    std::string scene = kSceneTable[0].name;  // where the application starts
    std::string dataDir;        // empty: the default data folder
    std::optional<uint64_t> seed;
    bool headless = false;
    std::optional<int64_t> frames;
    int windowWidth = 375;
    int windowHeight = 812;
    bool windowGiven = false;   // --window was given: it wins over the remembered window size
    std::string screenshot;     // PNG of the last frame
    std::string inputScript;    // scripted pointer and app events
    std::string stateFile;      // JSON dump of the game state at the end
    std::string assetsDir;      // empty: next to the executable or the source tree
    std::string ads = "local";  // local | none | nofill | failing
    bool offline = false;
    std::string analytics = "on";  // on | off
    bool mute = false;
    bool autoplay = false;      // the built-in player of each mode plays
    bool dev = false;           // developer aids on the gem boards, the menu's shortcut into Time Rush
    std::optional<Replay> replay;  // --replay CODE or --replay-file FILE: the game to watch
    std::optional<int> date;       // --date YYYY-MM-DD as a day number: today, for the daily board
};

// The longest run --frames accepts: more than a year at 60 frames a second.
constexpr uint64_t kMaxFrames = 2147483647;

// Parses argv. Returns an exit code to stop with (0 for --help/--version, 2 for bad input), or nullopt to run.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);

// Runs the game until it quits or the frame limit; returns the process exit code.
int RunGame(const AppOptions& options, const std::string& executablePath);

}  // namespace Corvane
