#pragma once
#include "classic/ClassicAutoPlayer.h"

namespace Corvane {

// The time-rush mode's --autoplay player: the classic player's dialogs, ads and props, on the
// rising board: it taps a group (now and then a prop gem) while the turn cycle waits, quickly,
// since a push moves every gem up a row under a slow finger.
class TimeRushAutoPlayer : public ClassicAutoPlayer {
protected:
    void Plan() override;
};

}  // namespace Corvane
