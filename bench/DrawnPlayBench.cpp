#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "content/ArtKit.h"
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
// counts apart, as `build_max_us`.
// Twenty seconds after the player has left the scene it is loaded again.
void DrawnPlay(benchmark::State& state, Scene scene) {
    const int frames = static_cast<int>(state.range(0)) * 60 * 60;
    using namespace Engine;
    World::Reset();
    Input::Reset();
    EventSystem::Reset();
    AutoPlayer::ResetRegistry();
    Random::InitState(11);
    PreferenceStore::Open("/tmp/glimmerloom-drawn-play-bench");
    PreferenceStore::DeleteAll();
    PreferenceStore::SetInt("is_timerush_unlock", 1);  // the menu's player takes both gem modes in turn
    PreferenceStore::SetBackgroundSaving(true);
    AdsSdk::Install<LocalAdNetwork>(LocalAdMode::Local);
    Corvane::ArtKit::Build();
    auto renderer = Renderer::CreateHeadless(375, 812);
    World& world = World::Instance();
    Corvane::RegisterAllScenes();
    Corvane::RegisterAutoPlayers();
    world.hooks.pollInput = [] {
        Input::BeginFrame();
        AutoPlayer::Drive();
        EventSystem::Process();
    };
    world.hooks.render = [&] { renderer->Render(); };
    const std::string name = Corvane::Loader::SceneName(scene);
    world.LoadSceneImmediate(name);
    world.Step(1.f / 60);  // the start's first frame, which the first-frame figure covers
    Bench::CountMallocsHere();

    std::vector<double> times, walls;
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
            mallocs += m;
        }
    }
    if (times.empty()) {
        state.SkipWithError("no frame was played in the scene");
    } else {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double t : times) sum += t;
        state.counters["frames"] = static_cast<double>(times.size());
        state.counters["mean_us"] = sum / static_cast<double>(times.size());
        state.counters["p99_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        state.counters["max_us"] = sorted.back();
        state.counters["mallocs_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(times.size());
        state.counters["builds"] = static_cast<double>(builds);
        state.counters["build_max_us"] = buildMax;
        std::sort(walls.begin(), walls.end());
        state.counters["wall_p99_us"] = walls[std::min(walls.size() - 1, walls.size() * 99 / 100)];
        state.counters["wall_max_us"] = walls.back();
        state.counters["rss_mb_10pct"] = rssAtTenth;
        state.counters["rss_mb_end"] = ResidentMegabytes();
    }
    PreferenceStore::SetBackgroundSaving(false);
    World::Reset();
    EventSystem::Reset();
    AutoPlayer::ResetRegistry();
    AdsSdk::SetCurrent(nullptr);
}

// Ten game-minutes each; classic also for half an hour, where memory growth would show in
// `rss_mb_10pct` and `rss_mb_end` (resident memory at a tenth of the run and at its end).
void BM_DrawnPlay_Menu(benchmark::State& state) { DrawnPlay(state, Scene::MainMenuScene); }
BENCHMARK(BM_DrawnPlay_Menu)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("minutes")->Arg(10);

void BM_DrawnPlay_Classic(benchmark::State& state) { DrawnPlay(state, Scene::GlimmerGameScene); }
BENCHMARK(BM_DrawnPlay_Classic)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("minutes")->Arg(10)->Arg(30);

void BM_DrawnPlay_TimeRush(benchmark::State& state) { DrawnPlay(state, Scene::TimeRushGameScene); }
BENCHMARK(BM_DrawnPlay_TimeRush)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("minutes")->Arg(10);

void BM_DrawnPlay_Block(benchmark::State& state) { DrawnPlay(state, Scene::BlockPuzzleScene); }
BENCHMARK(BM_DrawnPlay_Block)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("minutes")->Arg(10);

}  // namespace
