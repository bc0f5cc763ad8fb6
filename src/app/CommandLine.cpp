#include <CLI/CLI.hpp>
#include <iostream>
#include <regex>

#include "app/AppOptions.h"

namespace Corvane {

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Glimmerloom: pop the gem groups, clear the stages."};
    app.set_version_flag("--version", std::string("glimmerloom ") + GLIMMER_VERSION);
    std::string seed, window;
    app.add_option("--scene", o.scene, "Scene to start in")->capture_default_str();
    app.add_option("--data-dir", o.dataDir, "Folder for saves (default $XDG_DATA_HOME/glimmerloom)");
    app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_flag("--headless", o.headless, "Run without a window, drawing off-screen (needs --frames)");
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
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
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (!window.empty()) {
        std::smatch m;
        if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::cerr << "--window: expected WxH, for example 375x812, got '" << window << "'\n";
            return 2;
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
        o.windowGiven = true;
    }
    if (o.headless && !o.frames) {
        std::cerr << "--headless needs --frames N (a headless run must know when to stop)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace Corvane
