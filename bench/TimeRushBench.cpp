#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "board/GemSO.h"
#include "platform/Random.h"
#include "platform/World.h"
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
