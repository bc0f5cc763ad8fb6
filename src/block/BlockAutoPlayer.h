#pragma once
#include "platform/core/AutoPlayer.h"

namespace Corvane {

// The block puzzle's --autoplay player: drags a tray piece onto a cell where it fits (now and
// then onto one where it does not, which sends it back), waits out line clears, opens and
// resumes the pause dialog once in a while (or restarts, answering the question), and presses
// Restart on the end panel, or every tenth game Main Menu.
class BlockAutoPlayer : public Engine::AutoPlayer {
protected:
    void Plan() override;

private:
    bool pressing_ = false;  // the button is down from a press that may have caught nothing
    int games_ = 0;          // games ended under this player
};

}  // namespace Corvane
