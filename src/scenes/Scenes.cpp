#include "scenes/Scenes.h"

#include "content/SceneTable.h"
#include "platform/core/World.h"
#include "scenes/SceneBuilders.h"

namespace Corvane {

namespace {
void (*BuilderOf(SceneId id))() {
    switch (id) {
        case SceneId::MainMenuScene: return BuildMainMenuScene;
        case SceneId::GlimmerGameScene: return BuildGlimmerGameScene;
        case SceneId::TimeRushGameScene: return BuildTimeRushGameScene;
        case SceneId::LoadingScene: return BuildLoadingScene;
        case SceneId::BlockPuzzleScene: return BuildBlockPuzzleScene;
        case SceneId::AdsPreviewScene: return BuildAdsPreviewScene;
    }
    return nullptr;
}
}  // namespace

void RegisterAllScenes() {
    auto& world = Engine::World::Instance();
    for (const SceneEntry& scene : kSceneTable) world.RegisterScene(scene.name, BuildIndex(scene.id), BuilderOf(scene.id));
}

}  // namespace Corvane
