#pragma once
#include <string>

namespace Corvane {

// Registers every scene of the game with its builder.
void RegisterAllScenes();

}  // namespace Corvane
