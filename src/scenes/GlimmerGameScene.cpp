#include "platform/GameObject.h"
#include "scenes/SceneBuilders.h"

namespace Corvane {

void BuildGlimmerGameScene() { Engine::GameObject::Create("Title"); }

}  // namespace Corvane
