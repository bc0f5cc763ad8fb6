#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayers.h"
#include "bench/AllocationCounter.h"
#include "content/ArtKit.h"
#include "content/SceneTable.h"
#include "platform/core/AutoPlayer.h"
#include "platform/core/Input.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/Renderer.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"
#include "platform/standins/AdsSdk.h"
#include "platform/standins/LocalAdNetwork.h"
#include "scenes/Scenes.h"

namespace {

using Corvane::SceneId;

// The built-in player (--autoplay) plays a scene with every frame drawn by the software renderer
// at 375 x 812, input routed through the event system, the sample ads up, saves in the background,
// the pictures drawn up front as a window run draws them. Its dialogs, the time-rush fade, the
// ads and the way out to the menu and back all come as the player meets them.
//
// Counted are the frames that end in the benchmark's scene: `mean_us`, `p99_us`, `max_us` (wall
// time of one frame), `mallocs_per_frame` (every malloc of the frame's thread, SDL's included);
// a frame that builds the scene (entering it from another) counts apart, as `build_max_us`.
// Twenty seconds after the player has left the scene it is loaded again.
void DrawnPlay(benchmark::State& state, SceneId scene, int frames) {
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
    const std::string name = Corvane::SceneName(scene);
    world.LoadSceneImmediate(name);
    world.Step(1.f / 60);  // the start's first frame, which the first-frame figure covers
    Bench::CountMallocsHere();

    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    double buildMax = 0;
    size_t mallocs = 0, builds = 0;
    int away = 0;
    constexpr int kComeBackFrames = 60 * 20;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < frames; ++i) {
            const std::string& before = world.GetActiveScene().name;
            bool wasHere = before == name;
            size_t m0 = Bench::MallocCount();
            auto t0 = std::chrono::steady_clock::now();
            world.Step(1.f / 60);
            double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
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
    }
    PreferenceStore::SetBackgroundSaving(false);
    World::Reset();
    EventSystem::Reset();
    AutoPlayer::ResetRegistry();
    AdsSdk::SetCurrent(nullptr);
}

// Ten game-minutes each.
void BM_DrawnPlay_Menu(benchmark::State& state) { DrawnPlay(state, SceneId::MainMenuScene, 60 * 60 * 10); }
BENCHMARK(BM_DrawnPlay_Menu)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrawnPlay_Classic(benchmark::State& state) { DrawnPlay(state, SceneId::GlimmerGameScene, 60 * 60 * 10); }
BENCHMARK(BM_DrawnPlay_Classic)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrawnPlay_TimeRush(benchmark::State& state) { DrawnPlay(state, SceneId::TimeRushGameScene, 60 * 60 * 10); }
BENCHMARK(BM_DrawnPlay_TimeRush)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrawnPlay_Block(benchmark::State& state) { DrawnPlay(state, SceneId::BlockPuzzleScene, 60 * 60 * 10); }
BENCHMARK(BM_DrawnPlay_Block)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
