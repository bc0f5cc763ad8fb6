#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "content/ArtKit.h"
#include "platform/core/Application.h"
#include "platform/core/AutoPlayer.h"
#include "platform/core/Input.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/Renderer.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"
#include "platform/standins/AdsSdk.h"
#include "platform/standins/LocalAdNetwork.h"
#include "scenes/SceneTable.h"
#include "scenes/Scenes.h"
#include "shell/Replays.h"

namespace {

using Scene = Corvane::Loader::Scene;

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the frame showed on top of its scene: "fade" while the grey fade is on, else the name of
// the open dialog on top (the last open one: dialogs are made in drawing order), else "".
struct ScreenFinder {
    std::vector<Engine::ColorAdjustments*> fades;
    std::vector<Engine::UI::ModalPanel*> dialogs;
    std::string operator()(Engine::World& world) {
        world.FindObjectsOfType(fades);
        for (auto* f : fades)
            if (f->isActiveAndEnabled() && f->saturation != 0) return "fade";
        Engine::UI::ModalPanel* top = TopDialog(world);
        return top ? top->gameObject()->name : std::string();
    }
    Engine::UI::ModalPanel* TopDialog(Engine::World& world) {
        world.FindObjectsOfType(dialogs);
        Engine::UI::ModalPanel* top = nullptr;
        for (auto* d : dialogs)
            if (d->isActiveAndEnabled()) top = d;
        return top;
    }
};

double Percentile99(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, times.size() * 99 / 100)];
}

double DrawnThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The built-in player (--autoplay) plays a scene with every frame drawn by the software renderer
// at 375 x 812, input routed through the event system, the sample ads up, saves in the background,
// the pictures drawn up front as a window run draws them. Its dialogs, the time-rush fade, the
// ads and the way out to the menu and back all come as the player meets them.
//
// Counted are the frames that end in the benchmark's scene: `mean_us`, `p99_us`, `max_us` (the
// frame thread's processor time: on a shared machine the wall time also holds other programs'
// turns, reported as `wall_p99_us` and `wall_max_us`), `mallocs_per_frame` (every malloc of the
// frame's thread, SDL's included); a frame that builds the scene (entering it from another)
// counts apart, as `build_max_us`. The frames with a dialog open or the grey fade on are also
// counted by what they showed, as `<dialog>_mean_us`, `_p99_us`, `_max_us`, `_frames` (the
// dialog's root object, or `fade`).
// Twenty seconds after the player has left the scene it is loaded again. With `answersOnly` the
// player only answers dialogs and taps nothing on the board.
void DrawnPlay(benchmark::State& state, Scene scene, bool answersOnly = false) {
    const int frames = static_cast<int>(state.range(0)) * 60 * 60;
    using namespace Engine;
    World::Reset();
    Input::Reset();
    EventSystem::Reset();
    AutoPlayer::ResetRegistry();
    Random::InitState(11);
    // A data folder of this run's own: a block game saved by an earlier run, another benchmark
    // running beside it or the player's own game in the default folder would start it elsewhere.
    const std::string dataDir = "/tmp/glimmerloom-drawn-play-bench-" + std::to_string(::getpid());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Application::SetPersistentDataPath(dataDir);
    PreferenceStore::Open(dataDir);
    PreferenceStore::DeleteAll();
    PreferenceStore::SetInt("is_timerush_unlock", 1);  // the menu's player takes both gem modes in turn
    PreferenceStore::SetBackgroundSaving(true);
    AdsSdk::Install<LocalAdNetwork>(LocalAdMode::Local);
    Corvane::ArtKit::Build();
    auto renderer = Renderer::CreateHeadless(375, 812);
    World& world = World::Instance();
    Corvane::RegisterAllScenes();
    Corvane::RegisterAutoPlayers();
    ScreenFinder dialogs;
    world.hooks.pollInput = [&] {
        Input::BeginFrame();
        if (!answersOnly || dialogs.TopDialog(world)) AutoPlayer::Drive();
        EventSystem::Process();
    };
    world.hooks.render = [&] { renderer->Render(); };
    world.hooks.prepare = [&] { renderer->Render(false); };  // as a window run draws a scene it builds
    const std::string name = Corvane::Loader::SceneName(scene);
    world.LoadSceneImmediate(name);
    world.Step(1.f / 60);  // the start's first frame, which the first-frame figure covers
    Bench::CountMallocsHere();

    std::vector<double> times, walls;
    std::map<std::string, std::vector<double>> byScreen;
    ScreenFinder screenOf;
    times.reserve(static_cast<size_t>(frames));
    walls.reserve(static_cast<size_t>(frames));
    double buildMax = 0;
    size_t mallocs = 0, builds = 0;
    int away = 0;
    double rssAtTenth = 0;
    constexpr int kComeBackFrames = 60 * 20;
    for (auto _ : state) {
        times.clear();
        walls.clear();
        byScreen.clear();
        for (int i = 0; i < frames; ++i) {
            if (i == frames / 10) rssAtTenth = ResidentMegabytes();
            const std::string& before = world.GetActiveScene().name;
            bool wasHere = before == name;
            size_t m0 = Bench::MallocCount();
            auto t0 = std::chrono::steady_clock::now();
            double c0 = DrawnThreadCpuMicroseconds();
            world.Step(1.f / 60);
            double us = DrawnThreadCpuMicroseconds() - c0;
            double wallUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            size_t m = Bench::MallocCount() - m0;
            if (world.GetActiveScene().name != name) {
                // The player's way out leads elsewhere: after a while there it comes back, as a
                // player would, so each run enters the scene again and again.
                if (++away >= kComeBackFrames) world.LoadScene(name), away = 0;
                continue;
            }
            away = 0;
            if (!wasHere) {
                buildMax = std::max(buildMax, us);
                ++builds;
                continue;
            }
            times.push_back(us);
            walls.push_back(wallUs);
            if (std::string screen = screenOf(world); !screen.empty()) byScreen[screen].push_back(us);
            mallocs += m;
        }
    }
    if (times.empty()) {
        state.SkipWithError("no frame was played in the scene");
    } else {
        auto report = [&state](const std::string& prefix, const std::vector<double>& frameTimes) {
            double sum = 0;
            for (double t : frameTimes) sum += t;
            state.counters[prefix + "frames"] = static_cast<double>(frameTimes.size());
            state.counters[prefix + "mean_us"] = sum / static_cast<double>(frameTimes.size());
            state.counters[prefix + "p99_us"] = Percentile99(frameTimes);
            state.counters[prefix + "max_us"] = *std::max_element(frameTimes.begin(), frameTimes.end());
        };
        report("", times);
        for (const auto& [screen, screenTimes] : byScreen) report(screen + "_", screenTimes);
        state.counters["mallocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(times.size());
        state.counters["builds"] = static_cast<double>(builds);
        state.counters["build_max_us"] = buildMax;
        state.counters["wall_p99_us"] = Percentile99(walls);
        state.counters["wall_max_us"] = *std::max_element(walls.begin(), walls.end());
        state.counters["rss_mb_10pct"] = rssAtTenth;
        state.counters["rss_mb_end"] = ResidentMegabytes();
        // What of that the heap holds for the game, and what is left once the C library gives
        // the free pages of its heap back: the rest of the difference is the heap's holes.
        state.counters["heap_mb_end"] = static_cast<double>(Bench::HeapBytesInUse()) / (1024.0 * 1024.0);
        Bench::ReturnFreeHeapMemory();
        state.counters["rss_mb_trimmed"] = ResidentMegabytes();
    }
    PreferenceStore::SetBackgroundSaving(false);
    World::Reset();
    EventSystem::Reset();
    AutoPlayer::ResetRegistry();
    AdsSdk::SetCurrent(nullptr);
    Corvane::ReplayRecorder::WaitForKept();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}

// Ten game-minutes each; classic also for half an hour, where memory growth would show in
// `rss_mb_10pct` and `rss_mb_end` (resident memory at a tenth of the run and at its end), beside
// `heap_mb_end` (what the heap holds in use then) and `rss_mb_trimmed` (resident once the heap's
// free pages are given back).
void BM_DrawnPlay_Menu(benchmark::State& state) { DrawnPlay(state, Scene::MainMenuScene); }
BENCHMARK(BM_DrawnPlay_Menu)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("minutes")->Arg(10);

void BM_DrawnPlay_Classic(benchmark::State& state) { DrawnPlay(state, Scene::GlimmerGameScene); }
BENCHMARK(BM_DrawnPlay_Classic)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("minutes")->Arg(10)->Arg(30);

void BM_DrawnPlay_TimeRush(benchmark::State& state) { DrawnPlay(state, Scene::TimeRushGameScene); }
BENCHMARK(BM_DrawnPlay_TimeRush)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("minutes")->Arg(10);

// Time rush where no gem is tapped: the rows rise to the top, so every game ends in the grey fade
// and the game-over dialog (the player answers it), which ten minutes of good play rarely reach.
void BM_DrawnPlay_TimeRushToTheTop(benchmark::State& state) { DrawnPlay(state, Scene::TimeRushGameScene, true); }
BENCHMARK(BM_DrawnPlay_TimeRushToTheTop)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("minutes")->Arg(10);

void BM_DrawnPlay_Block(benchmark::State& state) { DrawnPlay(state, Scene::BlockPuzzleScene); }
BENCHMARK(BM_DrawnPlay_Block)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("minutes")->Arg(10);

}  // namespace
