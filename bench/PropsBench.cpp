/*
 * Times the props actions on a random 10 x 10 board: the reorder's window list with its quick
 * sort, and the flash's area lookup. Each benchmark builds its own PropsBenchBoard, which resets
 * the engine world, seeds the random source, fills a board and points both actions at it; its
 * destructor resets the world again. The world is global, so two of these fixtures must not be
 * alive at once.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "board/GlimmerLevelGrid.h"
#include "content/FlashGroupSO.h"
#include "content/GemSO.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "props/GemFlashPropsAction.h"
#include "props/GemReorderPropsAction.h"

namespace {

using Corvane::GemGridPosition;
using Corvane::GemGridSystem;
using Corvane::GemSO;

// A full 10 x 10 board of the game's five colours in random order, with the props that read it.
struct PropsBenchBoard {
    // The group and the gems on the board point into these two vectors, so neither may be resized
    // once the constructor has run.
    std::vector<GemSO> colours = std::vector<GemSO>(5);
    std::vector<GemSO> flashes = std::vector<GemSO>(5);
    Corvane::FlashGroupSO group;
    Corvane::GlimmerLevelGrid* board = nullptr;
    Corvane::GemReorderPropsAction* reorder = nullptr;
    Corvane::GemFlashPropsAction* flash = nullptr;

    PropsBenchBoard() {
        const char* names[] = {"red", "orange", "yellow", "green", "blue"};
        for (size_t i = 0; i < 5; ++i) {
            colours[i].name = std::string("gem_") + names[i];
            flashes[i].name = std::string("gem_flash_") + names[i];
            flashes[i].isProps = true;
            // The two arrays run in parallel: index 0 holds gem_red here and gem_flash_red in the
            // other.
            group.colorGemSOArray.push_back(&colours[i]);
            group.flashGemSOArray.push_back(&flashes[i]);
        }
        Engine::World::Reset();
        // The fixed seed gives each benchmark the same first board, so runs can be compared.
        Engine::Random::InitState(42);
        board = Engine::GameObject::Create("Board")->AddComponent<Corvane::GlimmerLevelGrid>();
        auto* holder = Engine::GameObject::Create("Props");
        reorder = holder->AddComponent<Corvane::GemReorderPropsAction>();
        flash = holder->AddComponentWith<Corvane::GemFlashPropsAction>([this](auto& p) { p.flashGroupSO = &group; });
        reorder->levelGrid = board;
        flash->levelGrid = board;
        Refill();
    }
    void Refill() {
        board->CreateLevelGrid(10, 10, [this](GemGridSystem& g, int x, int y) {
            auto cell = std::make_unique<GemGridPosition>(g, x, y);
            // The kind indexes five colours, so it has to stay within 0 to 4.
            const auto kind = static_cast<size_t>(Engine::Random::Range(0, 5));
            cell->SetGemGrid(std::make_shared<Corvane::GemGrid>(g, &colours[kind], x, y));
            return cell;
        });
        board->ChangeGemSO(5, 5, &flashes[0]);
    }
    ~PropsBenchBoard() { Engine::World::Reset(); }
};

// The reorder's window list and sort of a full 7 x 7 window (49 gems), from a shuffled board.
void BM_ReorderSortFullWindow(benchmark::State& state) {
    PropsBenchBoard b;
    for (auto _ : state) {
        // Filling the board stays out of the measured time, and each pass sorts a newly drawn
        // layout.
        state.PauseTiming();
        b.Refill();
        state.ResumeTiming();
        std::vector<GemGridPosition*> list = b.reorder->GetPropsAreaGridPositionList(5, 5);
        // The centre cell is added by hand, which makes up the 49 gems counted below.
        list.push_back(b.board->GetGemGridPosition(5, 5));
        // Both bounds are inclusive: 49 entries are sorted from 0 to 48.
        b.reorder->QuickSortList(list, 0, static_cast<int>(list.size()) - 1);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * 49);
}
BENCHMARK(BM_ReorderSortFullWindow);

// A second sort of an already sorted window: the quick sort's worst case with a last pivot.
void BM_ReorderSortSortedWindow(benchmark::State& state) {
    PropsBenchBoard b;
    std::vector<GemGridPosition*> list = b.reorder->GetPropsAreaGridPositionList(5, 5);
    // This untimed sort puts the list in order, so each timed call starts from sorted input.
    b.reorder->QuickSortList(list, 0, static_cast<int>(list.size()) - 1);
    for (auto _ : state) {
        b.reorder->QuickSortList(list, 0, static_cast<int>(list.size()) - 1);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(list.size()));
}
BENCHMARK(BM_ReorderSortSortedWindow);

// The flash area: the colour partner lookup and the scan of the whole 100-cell board.
void BM_FlashLookupFullBoard(benchmark::State& state) {
    PropsBenchBoard b;
    // Opened after the fixture is built, so the board's own allocations are not counted.
    Bench::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(b.flash->GetPropsAreaGridPositionList(5, 5));
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FlashLookupFullBoard);

}  // namespace
