#include <algorithm>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>

#include <unistd.h>

#include "app/AudioSetup.h"
#include "app/GameRun.h"
#include "app/Services.h"
#include "content/ArtKit.h"
#include "content/AssetDatabase.h"
#include "platform/core/Application.h"
#include "platform/core/AutoPlayer.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/Renderer.h"
#include "platform/core/SafeFile.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "platform/sdl/Window.h"
#include "platform/core/World.h"
#include "scenes/ReplayWatch.h"
#include "scenes/Scenes.h"
#include "services/TimeUtils.h"
#include "shell/Replays.h"
#include "classic/DailyBoard.h"

namespace Corvane {

namespace {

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

// The content is read on a worker while the rest of the start-up runs and the window opens.
class ContentLoad {
public:
    explicit ContentLoad(std::string folder) {
        auto load = [folder = std::move(folder)] { return AssetDatabase::Instance().Load(folder); };
        if (Engine::MainThread::workersAvailable)
            pending_ = std::async(std::launch::async, std::move(load));
        else
            result_ = load();
    }
    // The content's one-line error, if any; waits for the reading to end.
    const std::optional<std::string>& Error() {
        if (pending_.valid()) result_ = pending_.get();
        return result_;
    }

private:
    std::future<std::optional<std::string>> pending_;
    std::optional<std::string> result_;
};

bool WriteState(const std::string& path) {
    std::ofstream out(path);
    if (!out) return false;
    out << Engine::CollectState().dump(2) << '\n';
    return static_cast<bool>(out);
}
}  // namespace

std::unique_ptr<GameRun> GameRun::Start(const AppOptions& options, const std::string& executablePath, int& exitCode) {
    using namespace Engine;
    exitCode = 0;
    Application::InstallInterruptHandlers();
    // A headless run shows a picture only in its screenshot: without one it needs their sizes alone.
    ArtKit::PaintPictures(!options.headless || !options.screenshot.empty());
    PrepareSounds(options);
    // A window run opens its window while the content is read; a headless one has nothing to do
    // meanwhile and reads it first.
    ContentLoad content(AssetDatabase::ResolveFolder(options.assetsDir, executablePath));
    // Bad content stops the program with its one-line message: every other start-up failure
    // first waits for the content's verdict.
    auto contentFailed = [&] {
        if (!content.Error()) return false;
        std::cerr << *content.Error() << '\n';
        exitCode = 1;
        return true;
    };
    if (options.headless && contentFailed()) return nullptr;
    Application::isHeadless = options.headless;
    // A headless run steps a fixed frame time: the ad and refill pacing keeps to it, not to the machine.
    if (options.headless) Corvane::TimeUtils::FollowFrameClock();
    Application::SetPersistentDataPath(options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir);
    // One writer per data folder: a second program would tear the first one's saves.
    if (std::string error; !Application::LockPersistentDataPath(error)) {
        if (contentFailed()) return nullptr;
        std::cerr << error << '\n';
        exitCode = 3;
        return nullptr;
    }
    SafeFile::RemoveTemporaries(Application::persistentDataPath());  // left by a killed run
    PreferenceStore::Open(Application::persistentDataPath());
    PreferenceStore::SetBackgroundSaving(true);  // a level won does not hold its frame for the disk
    Random::InitState(options.seed ? *options.seed : static_cast<uint64_t>(std::random_device{}()));
    if (options.date) DailyBoard::SetToday(*options.date);

    std::unique_ptr<GameRun> run(new GameRun(options));
    if (!options.inputScript.empty()) {
        std::string error;
        run->script_ = InputScript::Load(options.inputScript, error);
        if (!run->script_) {
            if (contentFailed()) return nullptr;
            std::cerr << error << '\n';
            exitCode = 2;
            return nullptr;
        }
    }

    InstallServices(options);
    World& world = World::Instance();
    RegisterAllScenes();
    if (options.replay) {
        if (contentFailed()) return nullptr;
        if (std::string why = options.replay->ContentMismatch(AssetDatabase::Instance().RulesContent()); !why.empty()) {
            std::cerr << "--replay: " << why << '\n';
            exitCode = 2;
            return nullptr;
        }
        // Watching stores nothing: the replay plays in a sandbox of the store, from its own start.
        PrepareReplay(*options.replay);
        run->options_.scene = ReplayScene(options.replay->mode);
    }
    if (!world.HasScene(run->options_.scene)) {
        if (contentFailed()) return nullptr;
        std::cerr << "Unknown scene '" << options.scene << "'. Scenes:";
        for (auto& s : world.RegisteredScenes()) std::cerr << ' ' << s.name;
        std::cerr << '\n';
        exitCode = 2;
        return nullptr;
    }

    std::string error;
    if (options.headless) {
        run->offscreen_ = Renderer::CreateHeadless(options.windowWidth, options.windowHeight, &error);
    } else {
        run->window_ = Window::Open(options.windowWidth, options.windowHeight, error,
                                    options.windowGiven ? Window::Placement{} : RememberedPlacement());
        if (run->window_) Application::systemBrowser = Window::OpenInBrowser;
    }
    if (!run->renderer()) {
        if (contentFailed()) return nullptr;
        std::cerr << "Cannot draw: " << error << (options.headless ? "" : " (try --headless --frames N)") << '\n';
        exitCode = 1;
        return nullptr;
    }
    if (contentFailed()) return nullptr;

    GameRun* self = run.get();
    world.hooks.pollInput = [self] {
        Input::BeginFrame();
        if (self->window_) self->window_->PollEvents();
        if (self->script_) self->script_->Apply(Time::frameCount);
        if (self->options_.autoplay) AutoPlayer::Drive();
        EventSystem::Process();
    };
    // A headless run draws only the frame its screenshot keeps: drawing changes no game state.
    world.hooks.render = [self] {
        const AppOptions& o = self->options_;
        bool last = (o.frames && self->frame_ + 1 >= *o.frames) || Application::IsQuitRequested();
        self->drewLastFrame_ = (!o.headless && self->drawFrame_) || (!o.screenshot.empty() && last);
        if (self->drewLastFrame_) self->renderer()->Render();
    };
    // A window draws a new scene once as it is built (the frame that builds it has time to
    // spare), so the first frame it shows of it makes no pictures; a headless run draws only its
    // screenshot.
    world.hooks.prepare = [self] {
        if (!self->options_.headless && self->drawFrame_) self->renderer()->Render(false);
    };
    if (options.autoplay) RegisterAutoPlayers();
    StartAudio(options);
    world.LoadSceneImmediate(run->options_.scene);
    world.SendApplicationPause(false);  // the application has started
    return run;
}

Engine::Renderer* GameRun::renderer() const {
    return window_ ? &window_->renderer() : offscreen_.get();
}

bool GameRun::Frame(bool draw) {
    if (Engine::Application::IsQuitRequested()) return false;
    if (options_.frames && frame_ >= *options_.frames) return false;
    drawFrame_ = draw;
    Engine::World& world = Engine::World::Instance();
    // A watched replay may run several game frames a shown frame, or hold still with its bar live.
    if (world.stepsPerFrame <= 0)
        world.StepStill();
    else
        for (int i = 0; i < world.stepsPerFrame; ++i) world.Step(kFixedStep);
    if (options_.headless && frame_ == 0) SettleServices();
    // The first frame drew only the pictures its scene asked for; a window draws the rest
    // beside the next frames, so no later screen stalls for them.
    if (!options_.headless && frame_ == 0) ArtKit::BuildInBackground();
    ++frame_;
    if (options_.autoplay && options_.frames && frame_ == std::max<int64_t>(1, *options_.frames / 10))
        ReportMemory(frame_, 10);
    if (Engine::Application::InterruptSignal()) {
        // Stopped from outside: save as a window close does, then finish the run normally.
        Engine::World::Instance().SendApplicationPause(true);
        return false;
    }
    return true;
}

int GameRun::Finish() {
    using namespace Engine;
    if (options_.autoplay && options_.frames) ReportMemory(frame_, 100);
    int code = 0;
    std::string error;
    if (!options_.screenshot.empty()) {
        // The shown frame's buffer is gone after presenting; a quit after the drawing skipped it.
        if (window_ || !drewLastFrame_) renderer()->Render(false);
        if (!renderer()->SavePNG(options_.screenshot, error)) {
            std::cerr << error << '\n';
            code = 1;
        }
    }
    if (!options_.stateFile.empty() && !WriteState(options_.stateFile)) {
        std::cerr << "state dump '" << options_.stateFile << "' could not be written\n";
        code = 1;
    }
    if (window_) RememberPlacement(*window_);
    ArtKit::StopBackground();
    ReplayRecorder::WaitForKept();
    // As on the phone, the store is written when the program ends normally (not from a watched replay).
    PreferenceStore::Save();
    PreferenceStore::SetBackgroundSaving(false);
    // An interrupted run says so, as shells do (130 for SIGINT, 143 for SIGTERM).
    if (int signal = Application::InterruptSignal()) code = 128 + signal;
    World::Reset();
    RemoveServices();
    StopAudio();
    EventSystem::Reset();
    window_.reset();
    offscreen_.reset();
    return code;
}

}  // namespace Corvane
