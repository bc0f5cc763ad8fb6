#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "content/ArtKit.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Renderer.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"
#include "scenes/Scenes.h"

namespace {

// The main menu as the player sees it, drawn by the headless software renderer.
void BM_RenderMainMenuSoftware(benchmark::State& state) {
    Engine::World::Reset();
    auto renderer = Engine::Renderer::CreateHeadless(375, 812);
    auto& world = Engine::World::Instance();
    Corvane::RegisterAllScenes();
    world.LoadSceneImmediate("MainMenuScene");
    world.Step(1.f / 60);
    renderer->Render();  // textures and text made once
    Bench::AllocationScope allocations;
    for (auto _ : state) renderer->Render();
    allocations.Report(state);
    Engine::World::Reset();
}
BENCHMARK(BM_RenderMainMenuSoftware)->Unit(benchmark::kMicrosecond);

// A whole frame of the main menu as the program runs it: input routed through the event system,
// the updates, then the drawing (`draw` false: the frame of a headless run that draws nothing).
void MainMenuFrame(benchmark::State& state, bool draw) {
    Engine::World::Reset();
    Engine::EventSystem::Reset();
    auto renderer = Engine::Renderer::CreateHeadless(375, 812);
    auto& world = Engine::World::Instance();
    Corvane::RegisterAllScenes();
    world.LoadSceneImmediate("MainMenuScene");
    world.hooks.pollInput = [] {
        Engine::Input::BeginFrame();
        Engine::EventSystem::Process();
    };
    if (draw) world.hooks.render = [&] { renderer->Render(); };
    for (int i = 0; i < 120; ++i) world.Step(1.f / 60);  // past the opening animations
    Bench::AllocationScope allocations;
    for (auto _ : state) world.Step(1.f / 60);
    allocations.Report(state);
    Engine::World::Reset();
}

void BM_MainMenuFrame(benchmark::State& state) { MainMenuFrame(state, true); }
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrameNoDraw(benchmark::State& state) { MainMenuFrame(state, false); }
BENCHMARK(BM_MainMenuFrameNoDraw)->Unit(benchmark::kMicrosecond);

// A frame of 200 gem sprites, a full board and then some, each its own renderer.
void BM_Render200Sprites(benchmark::State& state) {
    Engine::World::Reset();
    auto renderer = Engine::Renderer::CreateHeadless(375, 812);
    auto* cam = Engine::GameObject::Create("Main Camera");
    cam->AddComponent<Engine::Camera>()->orthographicSize = 8.12f;
    for (int i = 0; i < 200; ++i) {
        auto* o = Engine::GameObject::Create("Gem");
        o->transform.localPosition = {-3.5f + (i % 10) * 0.78f, -7 + (i / 10) * 0.7f, 0};
        auto* r = o->AddComponent<Engine::SpriteRenderer>();
        r->sprite = Corvane::ArtKit::Get(std::string("gem_") + Corvane::ArtKit::kGemKinds[i % 6]);
        r->size = {0.72f, 0.72f};
        r->sortingOrder = i % 3;
    }
    Engine::World::Instance().Step(1.f / 60);
    renderer->Render();
    Bench::AllocationScope allocations;
    for (auto _ : state) renderer->Render();
    allocations.Report(state);
    Engine::World::Reset();
}
BENCHMARK(BM_Render200Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A busy interface: thirty labels, some coloured letter by letter, as HUDs and dialogs have.
void BM_RenderThirtyLabels(benchmark::State& state) {
    Engine::World::Reset();
    auto renderer = Engine::Renderer::CreateHeadless(375, 812);
    auto* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    for (int i = 0; i < 30; ++i) {
        auto* o = Engine::GameObject::Create("Label", &canvas->transform);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->SetAnchor({0.5f, 1});
        rt->anchoredPosition = {0, -20.f - i * 26};
        rt->sizeDelta = {340, 26};
        auto* t = o->AddComponent<Engine::UI::Text>();
        t->fontSize = 18;
        t->alignment = Engine::TextAnchor::MiddleCenter;
        t->text = i % 3 == 0 ? "<color #FF5A5A>S</color><color #FFD24A>T</color><color #5AD2FF>A</color><color "
                               "#7CFF6B>G</color><color #D27CFF>E</color> 12"
                             : "TARGET <color=#FFC556>" + std::to_string(1000 * i) + "</color> points";
    }
    Engine::World::Instance().Step(1.f / 60);
    renderer->Render();
    Bench::AllocationScope allocations;
    for (auto _ : state) renderer->Render();
    allocations.Report(state);
    Engine::World::Reset();
}
BENCHMARK(BM_RenderThirtyLabels)->Unit(benchmark::kMicrosecond);

}  // namespace
