#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "block/BackgroundManager.h"
#include "block/Block.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {

// The game-over test on a board that is full but for a scattered handful of single holes:
// the worst case, every start position is tried for all three tray pieces.
void BM_CanPlaceAnyBlockNearlyFullBoard(benchmark::State& state) {
    Engine::World::Reset();
    auto* board = Engine::GameObject::Create("Board")->AddComponent<Corvane::BackgroundManager>();
    board->gridBlockTemplate = Engine::Prefab{[] {
        auto* o = Engine::GameObject::Create("cell");
        o->AddComponent<Engine::SpriteRenderer>();
        return o;
    }};
    board->InitializeBackground();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if ((r * 3 + c * 5) % 7 != 0) board->SetGridValue(r, c, 1);
    std::vector<Corvane::Block*> tray;
    for (auto [type, turns] : {std::pair{14, 0}, std::pair{8, 1}, std::pair{10, 0}}) {
        auto* piece = Engine::GameObject::Create("piece")->AddComponent<Corvane::Block>();
        piece->SetBlockType(type);
        piece->RotateBlock(turns);
        tray.push_back(piece);
    }
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        bool any = false;
        for (auto* piece : tray) any = any || board->CanPlaceAnyBlock(*piece);
        benchmark::DoNotOptimize(any);
    }
    allocations.Report(state);
    Engine::World::Reset();
}
BENCHMARK(BM_CanPlaceAnyBlockNearlyFullBoard);

}  // namespace
