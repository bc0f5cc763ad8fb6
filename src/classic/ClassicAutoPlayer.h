#pragma once
#include "platform/core/AutoPlayer.h"

namespace Corvane {

// The classic mode's --autoplay player: taps a random group of two or more when the turn cycle
// waits, uses a prop now and then (a colour on the palette), presses the game-over dialog's
// buttons, opens the pause dialog now and then (resumed, or a new game, or the menu), and closes
// (or skips) ads. Time rush's player keeps its dialogs and props and plays its own board.
class ClassicAutoPlayer : public Engine::AutoPlayer {
protected:
    void Plan() override;
    // Ads, dialogs and the pause button; true when it queued a press.
    bool PressDialogs();
};

}  // namespace Corvane
