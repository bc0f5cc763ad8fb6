#include "shell/Loader.h"

#include "platform/ResetRegistry.h"
#include "platform/World.h"

namespace Corvane {

namespace {
[[maybe_unused]] const bool kRegistered = Engine::ResetRegistry::Add("Loader", [] { Loader::ResetForTests(); });
}  // namespace

Loader::Scene Loader::targetScene = Loader::Scene::LoadingScene;

std::string Loader::SceneName(Scene scene) {
    switch (scene) {
        case Scene::LoadingScene: return "LoadingScene";
        case Scene::MainMenuScene: return "MainMenuScene";
        case Scene::GlimmerGameScene: return "GlimmerGameScene";
        case Scene::TimeRushGameScene: return "TimeRushGameScene";
    }
    return "LoadingScene";
}

void Loader::Load(Scene scene) {
    targetScene = scene;
    Engine::World::Instance().LoadScene("LoadingScene");
}

void Loader::LoadCallback() { Engine::World::Instance().LoadScene(SceneName(targetScene)); }

void LoaderCallback::Update() {
    if (!firstUpdate) return;
    firstUpdate = false;
    Loader::LoadCallback();
}

}  // namespace Corvane
