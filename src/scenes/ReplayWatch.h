#pragma once
// Replays in the gem-mode scenes: each scene records the game in play, or, when a replay is to be
// watched, plays it back under the watch bar.
//   WatchReplay(*ReplayRecorder::LastFinished());             // from a button: loads the scene
//   AddReplayParts(scene, Replay::Mode::Classic, manager, *grid, palette);   // in a scene builder
#include <string>

#include "gem/Replay.h"

namespace Corvane {

class BaseGameManager;
class BaseLevelGrid;
class PalleteSelectionUI;
struct GemModeParts;

// The scene a mode's games are played in.
std::string ReplayScene(Replay::Mode mode);
// Gets the store ready to watch `replay` (a sandbox holding its start: level, score, prop
// stocks) and leaves it for the next gem-mode scene built; PrepareReplay does not load the scene.
void PrepareReplay(const Replay& replay);
void WatchReplay(const Replay& replay);

// Made by BeginGemModeScene right after the event hub when a replay is waiting, so that it feeds
// each frame's inputs before anything reads them.
void AddReplayPlayerIfWaiting(GemModeParts& parts);
// The recorder, or the waiting player's wiring and its watch bar.
void AddReplayParts(GemModeParts& parts, Replay::Mode mode, BaseGameManager* manager, const BaseLevelGrid& grid,
                    PalleteSelectionUI* palette);

}  // namespace Corvane
