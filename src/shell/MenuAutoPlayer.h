#pragma once
#include "platform/AutoPlayer.h"

namespace Corvane {

// The main menu's --autoplay player: starts a mode (mostly the classic one) and answers the
// menu's dialogs.
class MenuAutoPlayer : public Engine::AutoPlayer {
protected:
    void Plan() override;
};

}  // namespace Corvane
