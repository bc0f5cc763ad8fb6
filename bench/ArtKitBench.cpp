#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "content/ArtKit.h"
#include "content/SoundKit.h"

namespace {

// Start-up cost of drawing every picture of the art kit.
void BM_ArtKitBuildAll(benchmark::State& state) {
    for (auto _ : state) {
        Corvane::ArtKit::Clear();
        Corvane::ArtKit::Build();
    }
    state.counters["sprites"] = static_cast<double>(Corvane::ArtKit::Names().size());
}
BENCHMARK(BM_ArtKitBuildAll)->Unit(benchmark::kMillisecond);

// One gem, as drawn when a headless run asks for it first.
void BM_ArtKitOneGem(benchmark::State& state) {
    for (auto _ : state) {
        Corvane::ArtKit::Clear();
        benchmark::DoNotOptimize(Corvane::ArtKit::Get("gem_red"));
    }
}
BENCHMARK(BM_ArtKitOneGem)->Unit(benchmark::kMicrosecond);

// Start-up cost of synthesising every sound, music included.
void BM_SoundKitBuildAll(benchmark::State& state) {
    for (auto _ : state) {
        Corvane::SoundKit::Clear();
        Corvane::SoundKit::Build();
    }
}
BENCHMARK(BM_SoundKitBuildAll)->Unit(benchmark::kMillisecond);

}  // namespace
