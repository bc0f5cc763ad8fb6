/*
 * Times the gem board's group search, its out-of-match test and a frame of moving gem visuals, all
 * on 10 x 10 boards. BenchBoard resets the world, seeds the random numbers and fills the board, so
 * a benchmark meets the same gems on every run. It must outlive the timed loop, because its
 * destructor resets the world again.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "board/GlimmerLevelGrid.h"
#include "content/GemSO.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "visual/GemGridVisual.h"
#include "visual/GemVisualTemplates.h"
#include "visual/GlimmerVisual.h"

namespace {

using Corvane::GemGridPosition;
using Corvane::GemGridSystem;
using Corvane::GemSO;

// The order matters: the values are passed as benchmark arguments, so 0, 1 and 2 in the results
// mean Random, NoGroup and OneGroup.
enum class Fill { Random, NoGroup, OneGroup };

// A 10 x 10 board of five kinds: random, with no group at all, or one group of all 100 gems.
struct BenchBoard {
    // Gems keep pointers into this vector, so it must not be resized once a board is built.
    std::vector<GemSO> kinds = std::vector<GemSO>(5);
    Corvane::GlimmerLevelGrid* board = nullptr;

    explicit BenchBoard(Fill fill) {
        Engine::World::Reset();
        Engine::Random::InitState(42);
        board = Engine::GameObject::Create("Board")->AddComponent<Corvane::GlimmerLevelGrid>();
        Build(fill);
    }
    // The seed is not set again here, so repeated Random builds draw on along the same sequence
    // and give different boards.
    void Build(Fill fill) {
        board->CreateLevelGrid(10, 10, [this, fill](GemGridSystem& g, int x, int y) {
            auto cell = std::make_unique<GemGridPosition>(g, x, y);
            // OneGroup matches neither test below and keeps kind 0 for every cell.
            int kind = 0;
            if (fill == Fill::Random) kind = Engine::Random::Range(0, 5);
            // A step in x changes the sum by 1 and a step in y by 2, neither a multiple of 5: (3,
            // 4) gives 11 % 5 = 1, (4, 4) gives 2 and (3, 5) gives 3.
            if (fill == Fill::NoGroup) kind = (x + 2 * y) % 5;  // no two neighbours share a kind
            cell->SetGemGrid(std::make_shared<Corvane::GemGrid>(g, &kinds[static_cast<size_t>(kind)], x, y));
            return cell;
        });
    }
    // The body runs before the members are destroyed, so kinds still exists while the world is
    // reset.
    ~BenchBoard() { Engine::World::Reset(); }
};

void BM_GroupSearchEveryCellRandomBoard(benchmark::State& state) {
    BenchBoard b(Fill::Random);
    Bench::AllocationScope allocations;
    for (auto _ : state)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) benchmark::DoNotOptimize(b.board->GetAllMatchGemGridPositions(x, y));
    allocations.Report(state);
    // One iteration makes 100 searches, so items per second is a rate of single searches, while
    // the time and allocs/iter cover all 100.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_GroupSearchEveryCellRandomBoard);

void BM_GroupSearchOneHundredGemGroup(benchmark::State& state) {
    BenchBoard b(Fill::OneGroup);
    Bench::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(b.board->GetAllMatchGemGridPositions(4, 4));
    allocations.Report(state);
}
BENCHMARK(BM_GroupSearchOneHundredGemGroup);

void BM_IsOutOfMatch(benchmark::State& state) {
    const Fill fill = static_cast<Fill>(state.range(0));
    BenchBoard b(fill);
    Bench::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(b.board->IsOutOfMatch(2));
    allocations.Report(state);
}
BENCHMARK(BM_IsOutOfMatch)
    ->ArgName("fill")
    ->Arg(static_cast<int>(Fill::Random))
    ->Arg(static_cast<int>(Fill::NoGroup))
    ->Arg(static_cast<int>(Fill::OneGroup));

// Random boards in a row: the first cell that starts a group varies.
void BM_IsOutOfMatchFreshRandomBoards(benchmark::State& state) {
    BenchBoard b(Fill::Random);
    std::vector<std::shared_ptr<GemGridSystem>> boards;
    // Boards are built ahead so that the loop times no building. The shared pointers keep the
    // earlier grids alive when the next one is built.
    for (int i = 0; i < 64; ++i) {
        b.Build(Fill::Random);
        boards.push_back(b.board->grid);
    }
    size_t i = 0;
    for (auto _ : state) {
        // Swapping the pointer is all that is timed besides the test; after the 64th board, i = 64
        // wraps to 0.
        b.board->grid = boards[i++ % boards.size()];
        benchmark::DoNotOptimize(b.board->IsOutOfMatch(2));
    }
}
BENCHMARK(BM_IsOutOfMatchFreshRandomBoards);

// One frame of a board whose 100 gem visuals are all gliding to new cells.
void BM_FrameOf100MovingGemVisuals(benchmark::State& state) {
    auto& world = Engine::World::Instance();
    // Declared before b, so it is destroyed after b has reset the world whose visuals were given
    // its address through style.
    Corvane::VisualAnimSO move;
    move.animationTime = 1e6f;  // never arrives, so every frame moves every gem
    move.animationCurve = Engine::AnimationCurve::Linear(0, 1, 1, 0);
    Corvane::GemVisualStyle style;
    style.moveVisualAnimSO = &move;
    style.exchangeVisualAnimSO = &move;
    BenchBoard b(Fill::Random);  // starts a fresh world
    auto* layer = Engine::GameObject::Create("Visual")->AddComponent<Corvane::GlimmerVisual>();
    layer->gemTemplate = Corvane::MakeGemVisualTemplate(style);
    layer->gemGridStartYOffset = 40;
    b.board->glimmerVisual = layer;
    layer->CreateGemGridVisualAsync(b.board->grid);
    for (int i = 0; i < 12; ++i) world.Step(1.f / 60);  // all ten rows built and under way
    Bench::AllocationScope allocations;
    for (auto _ : state) world.Step(1.f / 60);
    allocations.Report(state);
    // Should read 100; a lower figure means that the frames timed moved fewer gems.
    state.counters["visuals"] = static_cast<double>(layer->gemGridVisualMap.size());
}
BENCHMARK(BM_FrameOf100MovingGemVisuals);

}  // namespace
