#pragma once
#include "platform/AutoPlayer.h"

namespace Corvane {

// The classic mode's --autoplay player: taps a random group of two or more when the turn cycle
// waits, uses a prop now and then, presses the game-over dialog's buttons, opens and resumes the
// pause dialog now and then, and closes (or skips) ads. A gem mode without its own player can use it as it stands.
class ClassicAutoPlayer : public Engine::AutoPlayer {
protected:
    void Plan() override;
    // Ads, dialogs and the pause button; true when it queued a press.
    bool PressDialogs();
};

}  // namespace Corvane
