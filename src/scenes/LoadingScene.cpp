/*
 * Builds a scene of one object, whose LoaderCallback component carries all its behaviour.
 */
#include "platform/core/GameObject.h"
#include "scenes/SceneBuilders.h"
#include "shell/Loader.h"

namespace Corvane {

void BuildLoadingScene() {
    auto* loader = Engine::GameObject::Create("LoaderCallback");
    loader->AddComponent<LoaderCallback>();
}

}  // namespace Corvane
