/*
 * Times three engine costs apart from any game: a frame of many updating objects, an event raised
 * to its subscribers, and a frame of input replay. It also supplies the main function that runs
 * the benchmarks registered in the whole program.
 */
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/core/Event.h"
#include "platform/core/InputScript.h"
#include "platform/core/World.h"

namespace {

class Spinner : public Engine::Component {
public:
    // The work is kept tiny so that the engine's own cost per object dominates.
    void Update() override { transform().localRotation += 1.f; }
};

void BM_EngineFrame1000Objects(benchmark::State& state) {
    Engine::World::Reset();
    auto& world = Engine::World::Instance();
    for (int i = 0; i < 1000; ++i) Engine::GameObject::Create("o")->AddComponent<Spinner>();
    world.Step(1.f / 60);  // starts
    world.Step(1.f / 60);
    Bench::AllocationScope allocations;
    for (auto _ : state) world.Step(1.f / 60);
    allocations.Report(state);
    Engine::World::Reset();
}
BENCHMARK(BM_EngineFrame1000Objects);

void BM_EventRaise10Subscribers(benchmark::State& state) {
    Engine::Event<int> e;
    // Declared after e, so the subscriptions are destroyed before the event.
    std::vector<Engine::Subscription> subs;
    int sink = 0;
    for (int i = 0; i < 10; ++i) subs.push_back(e.Subscribe([&sink](int v) { sink += v; }));
    // A first raise outside the count keeps any one-time set-up out of the figures.
    e.Raise(1);
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        e.Raise(1);
        benchmark::DoNotOptimize(sink);
    }
    allocations.Report(state);
}
BENCHMARK(BM_EventRaise10Subscribers);

// One frame of a long --input script (a million pointer moves, one a frame): the replay's cursor
// makes a frame's cost independent of the script's length.
void BM_InputScriptFrameOfAMillionLines(benchmark::State& state) {
    std::string text;
    for (int frame = 1; frame <= 1000000; ++frame) text += std::to_string(frame) + " move 10 20\n";
    std::string error;
    auto script = Engine::InputScript::Parse(text, "bench", error);
    int64_t frame = 0;
    // The first call applies frame 1, the number on the script's first line.
    for (auto _ : state) script->Apply(++frame);
    state.counters["pending"] = static_cast<double>(script->Pending());
}
// The fixed count keeps the run inside the million scripted frames and spares the library's trial
// runs, which would each parse the text again.
BENCHMARK(BM_InputScriptFrameOfAMillionLines)->Iterations(36000);

}  // namespace

// Must appear just once in the program, or linking fails on a second main.
BENCHMARK_MAIN();
