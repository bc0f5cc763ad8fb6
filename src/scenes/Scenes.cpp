/*
 * Walks the scene table to hand its rows to the world, the loader and the auto player, so no scene
 * is named here.
 */
#include "scenes/Scenes.h"

#include "platform/core/AutoPlayer.h"
#include "platform/core/World.h"
#include "scenes/SceneTable.h"

namespace Corvane {

void RegisterAllScenes() {
    auto& world = Engine::World::Instance();
    for (size_t i = 0; i < kSceneTable.size(); ++i) {
        const SceneRow& row = kSceneTable[i];
        world.RegisterScene(row.name, static_cast<int>(i), row.build);
        Loader::RegisterSceneName(row.id, row.name);
    }
}

void RegisterAutoPlayers() {
    // Rows with a null addPlayer are skipped.
    for (const SceneRow& row : kSceneTable)
        if (row.addPlayer) Engine::AutoPlayer::Register(row.name, row.addPlayer);
}

}  // namespace Corvane
