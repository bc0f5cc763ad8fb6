/*
 * Times the block puzzle in two ways: the game-over test alone on a prepared board, and whole
 * frames of the real scene while a piece is dragged. Both work on the one shared world, so they
 * reset it before building anything and again at the end. Set-up and warm-up steps stay outside
 * the timed loop, and the allocation count starts just before it.
 */
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "block/BackgroundManager.h"
#include "block/Block.h"
#include "block/GameManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Renderer.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"
#include "scenes/Scenes.h"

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
    // A cell stays empty where r * 3 + c * 5 is a multiple of 7: row 0 has holes at columns 0 and
    // 7, row 1 at column 5 (3 + 25 = 28). That makes 10 holes and 54 filled cells. A step along a
    // row adds 5 and a step along a column adds 3, so two holes never share an edge.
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
        // The || stops calling the test once a piece fits, so all three pieces are paid for only
        // if the first two find no place.
        for (auto* piece : tray) any = any || board->CanPlaceAnyBlock(*piece);
        benchmark::DoNotOptimize(any);
    }
    allocations.Report(state);
    Engine::World::Reset();
}
BENCHMARK(BM_CanPlaceAnyBlockNearlyFullBoard);

// One whole frame of the block-puzzle scene while a piece is dragged: the finger moves one cell
// every frame, so the preview is cleared and drawn again each time; `draw` adds the software renderer.
void DragFrame(benchmark::State& state, bool draw) {
    Engine::World::Reset();
    Engine::Input::Reset();
    auto renderer = Engine::Renderer::CreateHeadless(375, 812);
    auto& world = Engine::World::Instance();
    Corvane::RegisterAllScenes();
    world.LoadSceneImmediate("BlockPuzzleScene");
    world.Step(1.f / 60);
    auto* manager = world.FindObjectOfType<Corvane::GameManager>();
    auto* camera = Engine::Camera::main();
    Corvane::Block* piece = manager->CurrentBlocks()[0];
    Engine::Vector2 press = camera->WorldToScreenPoint(piece->transform().position()).xy();
    Engine::Vector3 cell = manager->backgroundManager->transform().TransformPoint({0, 0, 0});
    // The finger aims touchOffsetY below the board's local origin, in world units, before the
    // point is turned into pixels.
    Engine::Vector2 a = camera->WorldToScreenPoint({cell.x, cell.y - manager->touchOffsetY, 0}).xy();
    // World units divided by units per pixel: a pitch of 1 at 0.02 units per pixel would be 50
    // pixels.
    float pitch = manager->backgroundManager->Pitch() / camera->UnitsPerPixel();
    Engine::Vector2 b{a.x + pitch, a.y};
    int frame = 0;
    // Frame 0 presses on the piece, then odd frames go to a and even ones to b. The button is
    // never released, so the drag lasts the whole run. The hooks hold this function's locals by
    // reference and must not run after it returns.
    world.hooks.pollInput = [&] {
        Engine::Input::BeginFrame();
        Engine::Input::SetMousePosition(frame == 0 ? press : (frame % 2 ? a : b));
        if (frame == 0) Engine::Input::PressMouseButton(0);
        ++frame;
        Engine::EventSystem::Process();
    };
    if (draw) world.hooks.render = [&] { renderer->Render(); };
    for (int i = 0; i < 4; ++i) world.Step(1.f / 60);  // picked up, first previews drawn
    Bench::AllocationScope allocations;
    for (auto _ : state) world.Step(1.f / 60);
    allocations.Report(state);
    // Without this check, a drag that never took hold would be reported as a fast frame.
    if (manager->backgroundManager->selectedGridIndices.empty()) state.SkipWithError("no preview while dragging");
    Engine::World::Reset();
    Engine::Input::Reset();
}

// Set against the NoDraw run below, the difference is the cost of the renderer.
void BM_BlockFrameDraggingWithPreview(benchmark::State& state) { DragFrame(state, true); }
BENCHMARK(BM_BlockFrameDraggingWithPreview)->Unit(benchmark::kMicrosecond);

void BM_BlockFrameDraggingWithPreviewNoDraw(benchmark::State& state) { DragFrame(state, false); }
BENCHMARK(BM_BlockFrameDraggingWithPreviewNoDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
