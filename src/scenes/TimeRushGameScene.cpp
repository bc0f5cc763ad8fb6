#include "platform/GameObject.h"
#include "scenes/SceneBuilders.h"

namespace Corvane {

void BuildTimeRushGameScene() { Engine::GameObject::Create("Title"); }

}  // namespace Corvane
