/*
 * Turns argv into an AppOptions, or into an exit code with a message for the player. Values that
 * need stricter checks than the parser library gives, such as the seed, frame count, window size
 * and date, are first taken as text and converted one after another once parsing is done. The
 * first bad one returns 2, and whatever was stored before it stays in the caller's struct. Empty
 * text counts as an option not given.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <regex>

#include "app/AppOptions.h"
#include "classic/DailyBoard.h"
#include "platform/core/SafeFile.h"

namespace Corvane {

namespace {
// A whole number of decimal digits within [lo, hi]: CLI11 would read "1e3" and clamp a value too
// large for its type to the type's largest, so an absurd --frames ran for ever.
std::optional<uint64_t> WholeNumber(const std::string& text, uint64_t lo, uint64_t hi) {
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // from_chars reads the leading digits and stops, so the text is accepted only if end reached
    // its last character: "12x" stops at the x and is refused. A number too large for 64 bits is
    // reported through ec.
    if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < lo || value > hi) return std::nullopt;
    return value;
}
}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Glimmerloom: pop the gem groups, clear the stages."};
    app.set_version_flag("--version", std::string("glimmerloom ") + GLIMMER_VERSION);
    std::string seed, frames, window, replayCode, replayFile, date;
    app.add_option("--scene", o.scene, "Scene to start in (--list-scenes names them)")->capture_default_str();
    bool listScenes = false;
    app.add_flag("--list-scenes", listScenes, "Print the scenes, one a line; 'autoplay' follows those with a built-in player");
    app.add_option("--data-dir", o.dataDir, "Folder for saves (default $XDG_DATA_HOME/glimmerloom)");
    app.add_option("--seed", seed, "Seed of the random source (0 to 18446744073709551615)");
    app.add_flag("--headless", o.headless, "Run without a window, drawing off-screen (needs --frames)");
    app.add_option("--frames", frames, "Stop after this many frames (1 to " + std::to_string(kMaxFrames) + ")");
    app.add_option("--window", window, "Window or off-screen size in pixels, WxH (default: 375x812 headless; a window fits the desktop)");
    app.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG");
    app.add_option("--input", o.inputScript, "Replay a script of pointer and app events");
    app.add_option("--state", o.stateFile, "Write a JSON dump of the game state at the end");
    app.add_option("--assets", o.assetsDir, "Folder of the game's content");
    app.add_option("--ads", o.ads, "Ad network stand-in")
        ->check(CLI::IsMember({"local", "none", "nofill", "failing"}))
        ->capture_default_str();
    app.add_flag("--offline", o.offline, "Behave as if the network were unreachable");
    app.add_option("--analytics", o.analytics, "Local analytics sink")->check(CLI::IsMember({"on", "off"}))->capture_default_str();
    app.add_flag("--mute", o.mute, "Start with sound and music muted");
    app.add_flag("--autoplay", o.autoplay, "A built-in player plays every scene (soak and kill tests)");
    app.add_flag("--dev", o.dev,
                 "Developer aids: F3 cell overlay, F4 picks a gem kind, G places it; a menu shortcut into Time Rush");
    auto* replayOption = app.add_option("--replay", replayCode, "Watch a replay given by its share code");
    // Giving both replay options is a parse error, so the two can share replayCode further down.
    app.add_option("--replay-file", replayFile, "Watch the replay kept in FILE (a .replay file)")->excludes(replayOption);
    app.add_option("--date", date, "Today for the daily board, YYYY-MM-DD (UTC)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The library reports --help and --version as exceptions with exit code 0, and app.exit
        // prints their text. Any other parse error becomes 2, whatever code the library gave it.
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
        std::cerr << e.what() << " (see --help)\n";
        return 2;
    }
    // A value that is another option was taken for the option before it: "--data-dir --headless"
    // would save into a folder named "--headless".
    for (auto [name, value] : {std::pair<const char*, const std::string*>{"--scene", &o.scene},
                               {"--data-dir", &o.dataDir},
                               {"--screenshot", &o.screenshot},
                               {"--input", &o.inputScript},
                               {"--state", &o.stateFile},
                               {"--assets", &o.assetsDir},
                               {"--replay-file", &replayFile}})
        if (!value->empty() && (*value)[0] == '-') {
            // A lone "-" is refused here as well. Options such as --seed, --frames and --window
            // need no entry in this list, as their own checks turn down text that starts with a
            // dash.
            std::cerr << name << ": expected a name, got the option '" << *value << "' (write ./" << *value
                      << " for a file so named)\n";
            return 2;
        }
    if (!seed.empty()) {
        o.seed = WholeNumber(seed, 0, UINT64_MAX);
        // Zero is a valid seed, so this asks whether a value is present, not whether it is
        // nonzero.
        if (!o.seed) {
            std::cerr << "--seed: expected a whole number from 0 to 18446744073709551615, got '" << seed << "'\n";
            return 2;
        }
    }
    if (!frames.empty()) {
        auto n = WholeNumber(frames, 1, kMaxFrames);
        if (!n) {
            std::cerr << "--frames: expected a whole number from 1 to " << kMaxFrames << ", got '" << frames << "'\n";
            return 2;
        }
        // The cast cannot overflow: WholeNumber has already held the value to kMaxFrames, far
        // below the int64_t limit.
        o.frames = static_cast<int64_t>(*n);
    }
    // The place in the order matters: a bad --seed or --frames still fails before the listing,
    // while --window, --date and the replay options are not looked at.
    if (listScenes) {
        for (const SceneRow& row : kSceneTable) std::cout << row.name << (row.addPlayer ? " autoplay" : "") << '\n';
        return 0;
    }
    if (!window.empty()) {
        std::smatch m;
        // The pattern must match the whole text, so "375x812px" is refused, and five digits a side
        // at most keep std::stoi within an int.
        if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::cerr << "--window: expected WxH, for example 375x812, got '" << window << "'\n";
            return 2;
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
        o.windowGiven = true;
    }
    if (!date.empty()) {
        o.date = DailyBoard::ParseDate(date);
        if (!o.date) {
            // Only the first 40 characters are echoed, which keeps the message short for overlong
            // input.
            std::cerr << "--date: expected a day as YYYY-MM-DD, for example 2026-12-25, got '" << date.substr(0, 40) << "'\n";
            return 2;
        }
    }
    if (!replayFile.empty()) {
        std::optional<std::string> bytes;
        std::string error;
        // No bytes and no error text together are taken to mean that the file does not exist.
        if (!Engine::SafeFile::ReadAll(replayFile, 1 << 20, bytes, error) || !bytes) {
            std::cerr << "--replay-file: " << (error.empty() ? replayFile + ": no such file" : error) << '\n';
            return 2;
        }
        // From here a file's content is decoded just like a code given to --replay; replayFile
        // only decides which option an error names.
        replayCode = *bytes;
    }
    if (!replayCode.empty()) {
        std::string error;
        o.replay = Replay::Decode(replayCode, error);
        if (!o.replay) {
            std::cerr << (replayFile.empty() ? "--replay: " : "--replay-file: ") << error << '\n';
            return 2;
        }
        // A headless replay runs to its end and a moment beyond, for the dialog to show.
        if (o.headless && !o.frames) o.frames = o.replay->finalStep + 300;
    }
    // A replay has filled in the frame count by now: one whose final step is 1200 runs 1500
    // frames. Only a headless run with neither --frames nor a replay stops here.
    if (o.headless && !o.frames) {
        std::cerr << "--headless needs --frames N (a headless run must know when to stop)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace Corvane
