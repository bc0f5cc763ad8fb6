#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "bench/AllocationCounter.h"
#include "board/GlimmerLevelGrid.h"
#include "classic/GlimmerActionAI.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/Renderer.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"
#include "scenes/Scenes.h"

namespace {

using Corvane::GlimmerActionAI;

// This thread's processor time: a frame's own work, without the waits for the disk or other programs.
double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The classic scene as the program runs it: input polled and routed through the event system
// every frame, saves written in the background; `draw` adds the software renderer at 375 x 812.
// With `play` a scripted player taps the largest group whenever the board waits, so frames cover
// bursts, falls, the end-of-level bonus and the next level's fly-in; a lost game is restarted
// from its dialog's action.
class ClassicSession {
public:
    ClassicSession(bool draw, bool play) : play_(play) {
        Engine::World::Reset();
        Engine::Input::Reset();
        Engine::EventSystem::Reset();
        Engine::Random::InitState(1);
        Engine::PreferenceStore::Open("/tmp/glimmerloom-classic-bench");
        Engine::PreferenceStore::DeleteAll();
        Engine::PreferenceStore::SetBackgroundSaving(true);  // as the program saves
        renderer_ = Engine::Renderer::CreateHeadless(375, 812);
        Corvane::RegisterAllScenes();
        world().LoadSceneImmediate("GlimmerGameScene");
        world().hooks.pollInput = [this] { Poll(); };
        if (draw) world().hooks.render = [this] { renderer_->Render(); };
    }
    ~ClassicSession() {
        Engine::PreferenceStore::SetBackgroundSaving(false);
        Engine::World::Reset();
        Engine::Input::Reset();
        Engine::EventSystem::Reset();
    }
    static Engine::World& world() { return Engine::World::Instance(); }
    GlimmerActionAI* ai() const { return world().FindObjectOfType<GlimmerActionAI>(); }
    int taps() const { return taps_; }

private:
    void Poll() {
        Engine::Input::BeginFrame();
        if (released_) {
            Engine::Input::ReleaseMouseButton(0);
            released_ = false;
        } else if (play_) {
            Tap();
        }
        Engine::EventSystem::Process();
    }
    void Tap() {
        GlimmerActionAI* cycle = ai();
        if (!cycle) return;
        if (cycle->state == GlimmerActionAI::State::GameOver) {
            // Retry Stage, pressed like a player once the dialog is up.
            Engine::GameObject* retry = world().Find("GameOverRestartButton");
            auto* rect = retry ? retry->GetComponent<Engine::RectTransform>() : nullptr;
            if (!rect) return;
            Engine::Rect r = rect->ScreenRect();
            Engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
            if (!Engine::EventSystem::ButtonAt(at)) return;
            Press(at);
            return;
        }
        if (cycle->state != GlimmerActionAI::State::WaitingForUser || !cycle->levelGrid) return;
        Corvane::GemGridPosition* best = nullptr;
        size_t bestSize = 1;
        for (int x = 0; x < cycle->levelGrid->GetGridWidth(); ++x)
            for (int y = 0; y < cycle->levelGrid->GetGridHeight(); ++y) {
                if (!cycle->levelGrid->IsValidPosition(x, y) || cycle->levelGrid->IsEmpty(x, y)) continue;
                group_.clear();
                cycle->levelGrid->GetAllMatchGemGridPositions(group_, x, y);
                if (group_.size() > bestSize) bestSize = group_.size(), best = group_.front();
            }
        if (!best) return;
        Press(Engine::Camera::main()->WorldToScreenPoint(best->GetWorldPosition()).xy());
        ++taps_;
    }
    void Press(Engine::Vector2 at) {
        Engine::Input::SetMousePosition(at);
        Engine::Input::PressMouseButton(0);
        released_ = true;
    }

    bool play_;
    bool released_ = false;
    int taps_ = 0;
    std::vector<Corvane::GemGridPosition*> group_;
    std::unique_ptr<Engine::Renderer> renderer_;
};

// A steady frame waiting for a tap with a full 10 x 10 board: every gem visual, the HUD, the
// hidden dialogs.
void ClassicFrame(benchmark::State& state, bool draw) {
    ClassicSession session(draw, false);
    auto* ai = session.ai();
    // Past the banner, the fly-in and the target blink.
    for (int i = 0; i < 60 * 7; ++i) session.world().Step(1.f / 60);
    if (!ai || ai->state != GlimmerActionAI::State::WaitingForUser) state.SkipWithError("not waiting for a tap");
    Bench::AllocationScope allocations;
    for (auto _ : state) session.world().Step(1.f / 60);
    allocations.Report(state);
}

void BM_ClassicFrameFullBoard(benchmark::State& state) { ClassicFrame(state, true); }
BENCHMARK(BM_ClassicFrameFullBoard)->Unit(benchmark::kMicrosecond);

void BM_ClassicFrameFullBoardNoDraw(benchmark::State& state) { ClassicFrame(state, false); }
BENCHMARK(BM_ClassicFrameFullBoardNoDraw)->Unit(benchmark::kMicrosecond);

// Frames of a game being played; `worst us` is the slowest single frame seen, where the
// end-of-level spikes would show.
void ClassicPlaying(benchmark::State& state, bool draw) {
    ClassicSession session(draw, true);
    // One whole level first, so every picture and text of a level is made and cached.
    for (int i = 0; i < 60 * 60; ++i) session.world().Step(1.f / 60);
    double worst = 0, worstCpu = 0;
    const int tapsBefore = session.taps();
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = ThreadCpuMicroseconds();
        session.world().Step(1.f / 60);
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        double cpu = ThreadCpuMicroseconds() - cpuStart;
        worst = std::max(worst, us);
        worstCpu = std::max(worstCpu, cpu);
    }
    allocations.Report(state);
    state.counters["worst us"] = worst;
    state.counters["worst cpu us"] = worstCpu;
    state.counters["taps"] = session.taps() - tapsBefore;
    if (session.taps() == tapsBefore) state.SkipWithError("no tap was made");
}

void BM_ClassicFramePlaying(benchmark::State& state) { ClassicPlaying(state, true); }
BENCHMARK(BM_ClassicFramePlaying)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_ClassicFramePlayingNoDraw(benchmark::State& state) { ClassicPlaying(state, false); }
BENCHMARK(BM_ClassicFramePlayingNoDraw)->Unit(benchmark::kMicrosecond)->Iterations(36000);

}  // namespace
