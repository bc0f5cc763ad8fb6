#pragma once
#include "platform/core/AutoPlayer.h"

namespace Corvane {

// The main menu's --autoplay player: starts a mode (the classic one while time rush is locked,
// else time rush and classic in turn) and answers the menu's dialogs.
class MenuAutoPlayer : public Engine::AutoPlayer {
protected:
    void Plan() override;

private:
    bool looked_ = false;
};

}  // namespace Corvane
