#pragma once
#include "gem/GemAutoPlayer.h"

namespace Corvane {

// The time-rush mode's --autoplay player: the dialogs, ads and props as every gem-mode player; on
// the rising board it taps a group (now and then a prop gem) while the turn cycle waits, quickly,
// since a push moves every gem up a row under a slow finger.
class TimeRushAutoPlayer : public GemAutoPlayer {
protected:
    void Plan() override;
};

}  // namespace Corvane
