// The block save's readers: FUZZ_BLOCK_FILE "dragblocks.csv" (the tray) or "blocks.csv" (the
// board) restored into a small block game, as the scene's start does.
#include <stdexcept>

#include "FuzzSupport.h"
#include "block/BackgroundManager.h"
#include "block/DiffcultyController.h"
#include "block/Effects.h"
#include "block/GameManager.h"
#include "block/InputController.h"
#include "block/SceneUtil.h"
#include "platform/core/Application.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/World.h"

#ifndef FUZZ_BLOCK_FILE
#error "FUZZ_BLOCK_FILE names the save file under test"
#endif

namespace {

// A template of a bare object with a sprite, for the board's cells and the pieces' squares.
Engine::Prefab Plain(const char* name) {
    return Engine::Prefab{[name] {
        auto* object = Engine::GameObject::Create(name);
        object->AddComponent<Engine::SpriteRenderer>();
        return object;
    }};
}

// The block game as the scene holds it, without pictures: board, manager with its helpers, tray.
Corvane::GameManager* BuildGame() {
    Engine::World::Reset();
    auto* object = Engine::GameObject::Create("GameManager");
    object->AddComponent<Corvane::InputController>();
    object->AddComponent<Corvane::ObjectPoolUtils>();
    object->AddComponent<Corvane::DiffcultyController>();
    auto* manager = object->AddComponent<Corvane::GameManager>();
    manager->backgroundManager = Engine::GameObject::Create("Board")->AddComponent<Corvane::BackgroundManager>();
    manager->backgroundManager->gridBlockTemplate = Plain("cell");
    manager->subBlockTemplate = Plain("sub");
    manager->bottomArea = Engine::GameObject::Create("Tray");
    manager->InitializeGameManager();
    return manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog quiet;
    Engine::Application::SetPersistentDataPath((Fuzz::Scratch() / "data").string());
    auto path = Fuzz::Scratch() / "data" / "normal" / FUZZ_BLOCK_FILE;
    Fuzz::WriteFile(path, data, size);
    Corvane::GameManager* manager = BuildGame();
    try {
        if (std::string(FUZZ_BLOCK_FILE) == "blocks.csv")
            Corvane::SceneUtil::RestoreBackgroundBlocks(*manager->backgroundManager, path.string());
        else
            Corvane::SceneUtil::RestoreDragBlocks(*manager, path.string());
    } catch (const std::runtime_error&) {
        // A reported failure: the restore stops, as it should.
    }
    manager->CanPlaceAnyBlockInUnfilledAreas();
    Engine::World::Instance().Step(1.f / 60.f);
    return 0;
}
