#include "shell/MenuAutoPlayer.h"

#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "shell/TimeRushLockUI.h"

namespace Corvane {

namespace {
int g_visits = 0;  // menu visits that started a game, across the run
}  // namespace

void MenuAutoPlayer::Plan() {
    // A second to look first, and the choice made on what is on screen after it.
    looked_ = !looked_;
    if (looked_) return Wait(60);
    // Everything else on screen belongs to an open dialog.
    static const std::set<std::string> menu{"ClassicButton",        "TimeRushButton",      "BlocksButton",        "DailyButton",
                                            "MoreGamesButton",      "SettingButton_music", "SettingButton_sound",
                                            "SettingButton_motion", "DebugTimeRushButton"};
    std::vector<ButtonSpot> dialog;
    for (auto& b : Buttons())
        if (!menu.count(b.name)) dialog.push_back(b);
    if (!dialog.empty()) {
        Tap(dialog[static_cast<size_t>(Engine::Random::Aside::Range(0, static_cast<int>(dialog.size())))].center);
        return;
    }
    // The gem modes only: the block puzzle has a player of its own (scripts/soak plays it), and a
    // run that starts in a gem mode ends in one. Every fifth game is the daily board.
    const int visit = g_visits++;
    if (visit % 5 == 4 && PressButton("DailyButton")) return;
    auto* timeRush = Engine::World::Instance().FindObjectOfType<TimeRushButtonUI>();
    if (timeRush && !timeRush->isLocked) {
        // Unlocked: the two gem modes in turn, time rush first.
        if (PressButton(visit % 2 == 0 ? "TimeRushButton" : "ClassicButton")) return;
    }
    // Locked, a press only shows the hint.
    if (Engine::Random::Aside::Range(0, 5) == 0 && PressButton("TimeRushButton")) return;
    PressButton("ClassicButton");
}

}  // namespace Corvane
