#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "content/GemSO.h"
#include "platform/core/Input.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/Renderer.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"
#include "scenes/Scenes.h"
#include "timerush/TimeRushActionAI.h"
#include "timerush/TimeRushLevelGrid.h"

namespace {

// One push cycle of a full 8 x 10 board, the model alone: the growth row is filled with eight
// gems and the board moves up, losing the top gem of every column (an overflowing push).
void BM_TimeRushPushFullBoard(benchmark::State& state) {
    Engine::World::Reset();
    Engine::Random::InitState(1);
    Corvane::GemSO kinds[4];
    auto* grid = Engine::GameObject::Create("Board")->AddComponent<Corvane::TimeRushLevelGrid>();
    grid->CreateLevelGrid(8, 10, [&](Corvane::GemGridSystem& g, int x, int y) {
        auto cell = std::make_unique<Corvane::GemGridPosition>(g, x, y);
        cell->SetGemGrid(std::make_shared<Corvane::GemGrid>(g, &kinds[(x + y) % 4], x, y));
        return cell;
    });
    int overflowing = 0;
    auto sub = grid->OnMoveGridUpComplete.Subscribe([&](const auto& e) { overflowing += e.isOverflow ? 1 : 0; });
    Bench::AllocationScope allocations;
    int i = 0;
    for (auto _ : state) {
        for (int x = 0; x < 8; ++x) grid->GrowupGemGrid(&kinds[(x + i) % 4]);
        grid->MoveGridUp();
        ++i;
    }
    allocations.Report(state);
    if (overflowing != i) state.SkipWithError("a push did not overflow");
    Engine::World::Reset();
}
BENCHMARK(BM_TimeRushPushFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// One whole frame of the time-rush scene in play as the program runs it: input routed through
// the event system, the gems growing, the board visuals, the HUD, the hidden dialogs, saves
// written in the background; `draw` adds the software renderer at 375 x 812.
void TimeRushFrame(benchmark::State& state, bool draw) {
    Engine::World::Reset();
    Engine::Input::Reset();
    Engine::EventSystem::Reset();
    Engine::Random::InitState(1);
    Engine::PreferenceStore::Open("/tmp/glimmerloom-timerush-bench");
    Engine::PreferenceStore::DeleteAll();
    Engine::PreferenceStore::SetBackgroundSaving(true);
    auto renderer = Engine::Renderer::CreateHeadless(375, 812);
    auto& world = Engine::World::Instance();
    Corvane::RegisterAllScenes();
    world.LoadSceneImmediate("TimeRushGameScene");
    world.hooks.pollInput = [] {
        Engine::Input::BeginFrame();
        Engine::EventSystem::Process();
    };
    if (draw) world.hooks.render = [&] { renderer->Render(); };
    auto* ai = world.FindObjectOfType<Corvane::TimeRushActionAI>();
    // Past the fly-in, with a few pushes done: a board of seven or eight rows.
    for (int i = 0; i < 60 * 20; ++i) world.Step(1.f / 60);
    if (!ai || ai->state == Corvane::TimeRushActionAI::State::GameOver) state.SkipWithError("not in play");
    Bench::AllocationScope allocations;
    for (auto _ : state) world.Step(1.f / 60);
    allocations.Report(state);
    Engine::PreferenceStore::SetBackgroundSaving(false);
    Engine::World::Reset();
    Engine::EventSystem::Reset();
}

void BM_TimeRushFrame(benchmark::State& state) { TimeRushFrame(state, true); }
BENCHMARK(BM_TimeRushFrame)->Unit(benchmark::kMicrosecond);

void BM_TimeRushFrameNoDraw(benchmark::State& state) { TimeRushFrame(state, false); }
BENCHMARK(BM_TimeRushFrameNoDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
