#include "scenes/Scenes.h"

#include "platform/World.h"
#include "scenes/SceneBuilders.h"

namespace Corvane {

void RegisterAllScenes() {
    auto& world = Engine::World::Instance();
    world.RegisterScene("MainMenuScene", SceneIndex::MainMenuScene, BuildMainMenuScene);
    world.RegisterScene("GlimmerGameScene", SceneIndex::GlimmerGameScene, BuildGlimmerGameScene);
    world.RegisterScene("TimeRushGameScene", SceneIndex::TimeRushGameScene, BuildTimeRushGameScene);
    world.RegisterScene("LoadingScene", SceneIndex::LoadingScene, BuildLoadingScene);
    world.RegisterScene("BlockPuzzleScene", SceneIndex::BlockPuzzleScene, BuildBlockPuzzleScene);
    world.RegisterScene("AdsPreviewScene", SceneIndex::AdsPreviewScene, BuildAdsPreviewScene);
}

}  // namespace Corvane
