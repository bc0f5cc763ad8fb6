#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "app/AppOptions.h"
#include "app/AudioSetup.h"
#include "app/AutoPlayers.h"
#include "app/Services.h"
#include "content/AssetDatabase.h"
#include "platform/Application.h"
#include "platform/AutoPlayer.h"
#include "platform/Input.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/SafeFile.h"
#include "platform/Renderer.h"
#include "platform/StateDump.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/Window.h"
#include "platform/World.h"
#include "scenes/Scenes.h"

namespace Corvane {

namespace {
constexpr float kFixedStep = 1.f / 60.f;

// One line for scripts/soak: how much memory the run holds at a share of its frames.
void ReportMemory(int64_t frame, int percent) {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    double megabytes = static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    char line[128];
    std::snprintf(line, sizeof line, "autoplay: %d %% (frame %lld), resident memory %.1f MB", percent,
                  static_cast<long long>(frame), megabytes);
    Engine::Log::Info(line);
}

// The window opens where the player left it, unless the command line names a size.
constexpr const char* kWindowWidthKey = "window_width";
constexpr const char* kWindowHeightKey = "window_height";
constexpr const char* kWindowFullscreenKey = "window_fullscreen";

Engine::Window::Placement RememberedPlacement() {
    using Engine::PreferenceStore;
    return {PreferenceStore::GetInt(kWindowWidthKey, 0), PreferenceStore::GetInt(kWindowHeightKey, 0),
            PreferenceStore::GetInt(kWindowFullscreenKey, 0) == 1};
}

void RememberPlacement(const Engine::Window& window) {
    using Engine::PreferenceStore;
    auto placement = window.placement();
    PreferenceStore::SetInt(kWindowWidthKey, placement.width);
    PreferenceStore::SetInt(kWindowHeightKey, placement.height);
    PreferenceStore::SetInt(kWindowFullscreenKey, placement.fullscreen ? 1 : 0);
}

bool WriteState(const std::string& path) {
    std::ofstream out(path);
    if (!out) return false;
    out << Engine::CollectState().dump(2) << '\n';
    return static_cast<bool>(out);
}
}  // namespace

int RunGame(const AppOptions& options, const std::string& executablePath) {
    using namespace Engine;
    Application::InstallInterruptHandlers();
    PrepareSounds(options);
    // Bad content stops the program with its one-line message before anything runs.
    if (auto error = AssetDatabase::Instance().Load(AssetDatabase::ResolveFolder(options.assetsDir, executablePath))) {
        std::cerr << *error << '\n';
        return 1;
    }
    Application::isHeadless = options.headless;
    Application::SetPersistentDataPath(options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir);
    // One writer per data folder: a second program would tear the first one's saves.
    if (std::string error; !Application::LockPersistentDataPath(error)) {
        std::cerr << error << '\n';
        return 3;
    }
    SafeFile::RemoveTemporaries(Application::persistentDataPath());  // left by a killed run
    PreferenceStore::Open(Application::persistentDataPath());
    Random::InitState(options.seed ? *options.seed : static_cast<uint64_t>(std::random_device{}()));

    std::optional<InputScript> script;
    if (!options.inputScript.empty()) {
        std::string error;
        script = InputScript::Load(options.inputScript, error);
        if (!script) {
            std::cerr << error << '\n';
            return 2;
        }
    }

    InstallServices(options);
    World& world = World::Instance();
    RegisterAllScenes();
    if (!world.HasScene(options.scene)) {
        std::cerr << "Unknown scene '" << options.scene << "'. Scenes:";
        for (auto& s : world.RegisteredScenes()) std::cerr << ' ' << s.name;
        std::cerr << '\n';
        return 2;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> offscreen;
    std::string error;
    if (options.headless) {
        offscreen = Renderer::CreateHeadless(options.windowWidth, options.windowHeight, &error);
    } else {
        window = Window::Open(options.windowWidth, options.windowHeight, error,
                              options.windowGiven ? Window::Placement{} : RememberedPlacement());
        Application::canOpenBrowser = window != nullptr;
    }
    Renderer* renderer = window ? &window->renderer() : offscreen.get();
    if (!renderer) {
        std::cerr << "Cannot draw: " << error << (options.headless ? "" : " (try --headless --frames N)") << '\n';
        return 1;
    }

    world.hooks.pollInput = [&] {
        Input::BeginFrame();
        if (window) window->PollEvents();
        if (script) script->Apply(Time::frameCount);
        if (options.autoplay) AutoPlayer::Drive();
        EventSystem::Process();
    };
    // A headless run draws only the frame its screenshot keeps: drawing changes no game state.
    int64_t frame = 0;
    bool drewLastFrame = false;
    world.hooks.render = [&] {
        bool last = (options.frames && frame + 1 >= *options.frames) || Application::IsQuitRequested();
        drewLastFrame = !options.headless || (!options.screenshot.empty() && last);
        if (drewLastFrame) renderer->Render();
    };
    if (options.autoplay) RegisterAutoPlayers();
    StartAudioAndArt(options);
    world.LoadSceneImmediate(options.scene);
    world.SendApplicationPause(false);  // the application has started

    auto frameStart = std::chrono::steady_clock::now();
    for (; !Application::IsQuitRequested(); ++frame) {
        if (options.frames && frame >= *options.frames) break;
        world.Step(kFixedStep);
        if (options.headless && frame == 0) SettleServices();
        if (options.autoplay && options.frames && frame + 1 == std::max<int64_t>(1, *options.frames / 10))
            ReportMemory(frame + 1, 10);
        if (Application::InterruptSignal()) {
            // Stopped from outside: save as a window close does, then finish the run normally.
            world.SendApplicationPause(true);
            break;
        }
        if (!options.headless) {
            frameStart += std::chrono::microseconds(16667);
            auto now = std::chrono::steady_clock::now();
            if (frameStart < now - std::chrono::milliseconds(100)) frameStart = now;  // don't race to catch up
            std::this_thread::sleep_until(frameStart);
        }
    }

    if (options.autoplay && options.frames) ReportMemory(frame, 100);
    int code = 0;
    if (!options.screenshot.empty()) {
        // The shown frame's buffer is gone after presenting; a quit after the drawing skipped it.
        if (window || !drewLastFrame) renderer->Render(false);
        if (!renderer->SavePNG(options.screenshot, error)) {
            std::cerr << error << '\n';
            code = 1;
        }
    }
    if (!options.stateFile.empty() && !WriteState(options.stateFile)) {
        std::cerr << "state dump '" << options.stateFile << "' could not be written\n";
        code = 1;
    }
    if (window) RememberPlacement(*window);
    // As on the phone, the store is written when the program ends normally.
    PreferenceStore::Save();
    // An interrupted run says so, as shells do (130 for SIGINT, 143 for SIGTERM).
    if (int signal = Application::InterruptSignal()) code = 128 + signal;
    World::Reset();
    RemoveServices();
    StopAudio();
    EventSystem::Reset();
    window.reset();
    offscreen.reset();
    return code;
}

}  // namespace Corvane
