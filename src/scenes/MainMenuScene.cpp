#include "platform/GameObject.h"
#include "scenes/SceneBuilders.h"
#include "shell/GlobalSettings.h"

namespace Corvane {

void BuildMainMenuScene() {
    auto* settings = Engine::GameObject::Create("GlobalSettings");
    settings->AddComponent<GlobalSettings>();
    Engine::GameObject::Create("Title");
}

}  // namespace Corvane
