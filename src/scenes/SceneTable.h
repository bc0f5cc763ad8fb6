#pragma once
// The game's scenes in one table; adding a scene is adding its row. The scene registration, the
// loader's scene names, the command line (--scene, --list-scenes), the built-in players and, through
// the list, scripts/soak read it. A row's place is its build index: the main menu first, as the
// application starts there, then the classic and the time-rush scenes.
#include <array>

#include "shell/Loader.h"

namespace Corvane {

struct SceneRow {
    const char* name;     // the scene's name, the identifier's own text
    Loader::Scene id;     // what Loader::Load takes
    void (*build)();      // creates the scene's objects
    void (*addPlayer)();  // adds the scene's built-in player for --autoplay; null: it has none
};

extern const std::array<SceneRow, 7> kSceneTable;

// The row of `name`, or null.
const SceneRow* FindScene(const char* name);

}  // namespace Corvane
