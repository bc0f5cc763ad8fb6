#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "classic/GlimmerActionAI.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/World.h"
#include "scenes/Scenes.h"

namespace {

// One whole frame of the classic scene waiting for a tap with a full 10 x 10 board: every gem
// visual, the HUD, the hidden dialogs; `draw` adds the software renderer at 375 x 812.
void ClassicFrame(benchmark::State& state, bool draw) {
    Engine::World::Reset();
    Engine::Input::Reset();
    Engine::Random::InitState(1);
    Engine::PreferenceStore::Open("/tmp/glimmerloom-classic-bench");
    Engine::PreferenceStore::DeleteAll();
    auto renderer = Engine::Renderer::CreateHeadless(375, 812);
    auto& world = Engine::World::Instance();
    Corvane::RegisterAllScenes();
    world.LoadSceneImmediate("GlimmerGameScene");
    if (draw) world.hooks.render = [&] { renderer->Render(); };
    auto* ai = world.FindObjectOfType<Corvane::GlimmerActionAI>();
    // Past the banner, the fly-in and the target blink: a steady frame.
    for (int i = 0; i < 60 * 7; ++i) world.Step(1.f / 60);
    if (!ai || ai->state != Corvane::GlimmerActionAI::State::WaitingForUser) state.SkipWithError("not waiting for a tap");
    Bench::AllocationScope allocations;
    for (auto _ : state) world.Step(1.f / 60);
    allocations.Report(state);
    Engine::World::Reset();
}

void BM_ClassicFrameFullBoard(benchmark::State& state) { ClassicFrame(state, true); }
BENCHMARK(BM_ClassicFrameFullBoard)->Unit(benchmark::kMicrosecond);

void BM_ClassicFrameFullBoardNoDraw(benchmark::State& state) { ClassicFrame(state, false); }
BENCHMARK(BM_ClassicFrameFullBoardNoDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
