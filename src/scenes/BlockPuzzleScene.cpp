#include "platform/GameObject.h"
#include "scenes/SceneBuilders.h"

namespace Corvane {

void BuildBlockPuzzleScene() { Engine::GameObject::Create("Title"); }

}  // namespace Corvane
