/*
 * Switches scenes in two steps: Load records the wanted scene and opens the loading scene, whose
 * LoaderCallback then loads the recorded one. Scene names come from a table that has to be filled
 * through RegisterSceneName before the first Load.
 */
#include "shell/Loader.h"

#include <map>
#include <utility>

#include "platform/core/ResetRegistry.h"
#include "platform/core/World.h"

namespace Corvane {

namespace {
[[maybe_unused]] const bool kLoaderResetRegistered = Engine::ResetRegistry::Add("Loader", [] { Loader::ResetForTests(); });
}  // namespace

Loader::Scene Loader::targetScene = Loader::Scene::LoadingScene;

namespace {
// Built on first use, so a registration made during static initialisation finds the map ready.
std::map<Loader::Scene, std::string>& Names() {
    static std::map<Loader::Scene, std::string> names;
    return names;
}
}  // namespace

void Loader::RegisterSceneName(Scene scene, std::string name) { Names()[scene] = std::move(name); }

std::string Loader::SceneName(Scene scene) {
    auto found = Names().find(scene);
    return found == Names().end() ? std::string() : found->second;
}

void Loader::Load(Scene scene) {
    targetScene = scene;
    Engine::World::Instance().LoadScene(SceneName(Scene::LoadingScene));
}

void Loader::LoadCallback() { Engine::World::Instance().LoadScene(SceneName(targetScene)); }

void LoaderCallback::Update() {
    // Keeps a further Update from asking for the same load twice.
    if (!firstUpdate) return;
    firstUpdate = false;
    Loader::LoadCallback();
}

}  // namespace Corvane
