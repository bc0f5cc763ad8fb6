#pragma once

namespace Corvane {

// Tells Engine::AutoPlayer which player plays each scene under --autoplay.
void RegisterAutoPlayers();

}  // namespace Corvane
