#include "shell/MenuAutoPlayer.h"

#include <set>
#include <string>
#include <vector>

#include "platform/Random.h"

namespace Corvane {

void MenuAutoPlayer::Plan() {
    Wait(60);
    // Everything else on screen belongs to an open dialog.
    static const std::set<std::string> menu{"ClassicButton",       "TimeRushButton",      "MoreGamesButton",
                                            "SettingButton_music", "SettingButton_sound", "SettingButton_motion",
                                            "DebugTimeRushButton"};
    std::vector<ButtonSpot> dialog;
    for (auto& b : Buttons())
        if (!menu.count(b.name)) dialog.push_back(b);
    if (!dialog.empty()) {
        Tap(dialog[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(dialog.size())))].center);
        return;
    }
    if (Engine::Random::Range(0, 5) == 0 && PressButton("TimeRushButton")) return;
    PressButton("ClassicButton");
}

}  // namespace Corvane
