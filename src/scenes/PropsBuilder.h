#pragma once
// The props of a gem-mode scene in one call: the six prop components on the kit's prop manager,
// their effects and sounds, the colour palette, and the bar of six prop buttons in the row the
// kit leaves under the board. Both gem modes use it.
//   GemModeProps props = BuildGemModeProps(scene, scene.board, width, height, {.glimmerManager = manager});
#include <functional>
#include <string>
#include <vector>

#include "scenes/GemBoardBuilder.h"

namespace Corvane {

class ActionButtonSingleUI;
class ChangePropsAction;
class GemBombPropsAction;
class GemFlashPropsAction;
class GemFrozenPropsAction;
class GemReorderPropsAction;
class GlimmerManager;
class HammerPropsAction;
class PalleteSelectionUI;
class PropsHintUI;
struct GemModeParts;
struct GemSO;
struct PropsSO;

// The prop kinds in bar order: hammer, change, bomb, flash, frozen, reorder. They live for the
// whole process, so a kind keeps its identity across scenes.
const std::vector<const PropsSO*>& PropsCatalog();
const PropsSO* FindPropsSO(const std::string& propsName);

struct GemModePropsOptions {
    // The colour change offers this manager's level kinds; without one (time rush) the mode has
    // no colour change and its bar no button for it.
    GlimmerManager* glimmerManager = nullptr;
};

struct GemModeProps {
    HammerPropsAction* hammer = nullptr;
    ChangePropsAction* change = nullptr;
    GemBombPropsAction* bomb = nullptr;
    GemFlashPropsAction* flash = nullptr;
    GemFrozenPropsAction* frozen = nullptr;
    GemReorderPropsAction* reorder = nullptr;
    std::vector<ActionButtonSingleUI*> buttons;  // bar order, objects "PropsButton_<propsName>"
    PalleteSelectionUI* palette = nullptr;
    Engine::GameObject* snow = nullptr;  // the frozen prop's snowfall, inactive until a freeze
};

// Adds the props to `parts.propsActionManager`'s object (before its create runs), the bar to
// `parts.propButtonRow`, the palette to the dialog canvas and the props' sounds and "props" state
// section to the scene. `board` is `width` x `height` cells.
GemModeProps BuildGemModeProps(GemModeParts& parts, const GemBoardFrame& board, int width, int height,
                               const GemModePropsOptions& options);

// The hint line on the HUD canvas, its centre `y` canvas units from the screen's middle (where the
// board is placed from): `idleText`, or what a prop does the first time it is selected.
PropsHintUI* AddPropsHintLine(GemModeParts& parts, float y, const std::string& idleText);

}  // namespace Corvane
