#pragma once
#include <vector>

#include "platform/core/Event.h"
#include "services/AudioManager.h"

namespace Corvane {

// Which game events play which sound: the removals, the stage clear, praise, the game-over count
// and result, level up, interface actions, rewards, the congratulation and the refused taps.
// Every scene's audio manager runs it when it is enabled (AudioManager::wireGameSounds).
void WireGameSounds(AudioManager& audio, std::vector<Engine::Subscription>& out);

}  // namespace Corvane
