#include "platform/GameObject.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ServiceFacades.h"
#include "shell/GlobalSettings.h"

namespace Corvane {

void BuildMainMenuScene() {
    auto* settings = Engine::GameObject::Create("GlobalSettings");
    settings->AddComponent<GlobalSettings>();
    Engine::GameObject::Create("Title");
    auto* services = Engine::GameObject::Create("Services");
    AddAdsFacade(services);
    AddAnalyticsStarter(services);
}

}  // namespace Corvane
