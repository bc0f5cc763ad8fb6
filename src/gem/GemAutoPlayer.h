#pragma once
#include "platform/core/AutoPlayer.h"

namespace Corvane {

// What the --autoplay players of both gem modes do besides playing the board: they close (or skip)
// ads, press the game-over dialog's buttons, open the pause dialog now and then (resumed, or a new
// game, or the menu), and use a prop now and then (a colour on the palette).
class GemAutoPlayer : public Engine::AutoPlayer {
protected:
    // Ads, dialogs and the pause button; true when it queued a press.
    bool PressDialogs();
};

}  // namespace Corvane
