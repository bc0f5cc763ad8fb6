#pragma once
#include "gem/GemAutoPlayer.h"

namespace Corvane {

// The classic mode's --autoplay player: taps a random group of two or more when the turn cycle
// waits; the dialogs, ads and props as every gem-mode player.
class ClassicAutoPlayer : public GemAutoPlayer {
protected:
    void Plan() override;
};

}  // namespace Corvane
