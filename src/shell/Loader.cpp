#include "shell/Loader.h"

#include "content/SceneTable.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/World.h"

namespace Corvane {

namespace {
[[maybe_unused]] const bool kRegistered = Engine::ResetRegistry::Add("Loader", [] { Loader::ResetForTests(); });
}  // namespace

Loader::Scene Loader::targetScene = Loader::Scene::LoadingScene;

std::string Loader::SceneName(Scene scene) {
    switch (scene) {
        case Scene::LoadingScene: return Corvane::SceneName(SceneId::LoadingScene);
        case Scene::MainMenuScene: return Corvane::SceneName(SceneId::MainMenuScene);
        case Scene::GlimmerGameScene: return Corvane::SceneName(SceneId::GlimmerGameScene);
        case Scene::TimeRushGameScene: return Corvane::SceneName(SceneId::TimeRushGameScene);
        case Scene::BlockPuzzleScene: return Corvane::SceneName(SceneId::BlockPuzzleScene);
    }
    return Corvane::SceneName(SceneId::LoadingScene);
}

void Loader::Load(Scene scene) {
    targetScene = scene;
    Engine::World::Instance().LoadScene(Corvane::SceneName(SceneId::LoadingScene));
}

void Loader::LoadCallback() { Engine::World::Instance().LoadScene(SceneName(targetScene)); }

void LoaderCallback::Update() {
    if (!firstUpdate) return;
    firstUpdate = false;
    Loader::LoadCallback();
}

}  // namespace Corvane
