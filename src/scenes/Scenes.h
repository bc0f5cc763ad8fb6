#pragma once

namespace Corvane {

// Registers every scene of the scene table with its builder, and its name with the loader.
void RegisterAllScenes();
// Registers the built-in player of every scene that has one (--autoplay).
void RegisterAutoPlayers();

}  // namespace Corvane
