#include "gem/BaseGameManager.h"

namespace Corvane {

Engine::Event<const BaseGameManager::OnGameOverEventArgs&> BaseGameManager::OnGameOver;

}  // namespace Corvane
