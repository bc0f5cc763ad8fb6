#include "classic/ClassicAutoPlayer.h"

#include <vector>

#include "board/GlimmerLevelGrid.h"
#include "classic/GlimmerActionAI.h"
#include "platform/core/Random.h"
#include "platform/standins/SampleAdOverlay.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace Corvane {

namespace {
bool Chance(int oneIn) { return Engine::Random::Aside::Range(0, oneIn) == 0; }
}  // namespace

bool ClassicAutoPlayer::PressDialogs() {
    if (Engine::SampleAdOverlay::Current()) {
        // An ad is up: mostly watched to its close button, now and then skipped.
        if (!PressButton("CloseButton") && !(Chance(100) && PressButton("SkipButton"))) Wait(10);
        return true;
    }
    ButtonSpot spot;
    if (FindButton("TimeRushIntroButton", spot)) {  // time rush's first card: read, then play
        Wait(60);
        return PressButton("TimeRushIntroButton");
    }
    if (FindButton("GameOverRestartButton", spot)) {
        Wait(60);
        int pick = Engine::Random::Aside::Range(0, 10);
        return PressButton(pick < 5 ? "GameOverRestartButton" : pick < 9 ? "GameOverNewGameButton" : "GameOverMainMenuButton");
    }
    // The pause's New Game question sits over the pause dialog, whose buttons stay live under it.
    if (FindButton("PauseConfirmButton", spot)) {
        Wait(20);
        return PressButton(Chance(2) ? "PauseConfirmButton" : "PauseCancelButton");
    }
    if (FindButton("PauseResumeButton", spot)) {
        // Mostly resumed; now and then a new game, or the menu (which keeps the progress).
        Wait(20);
        int pick = Engine::Random::Aside::Range(0, 24);
        return PressButton(pick < 3 ? "PauseNewGameButton" : pick < 5 ? "PauseMainMenuButton" : "PauseResumeButton");
    }
    // The colour-change prop's palette: a colour, now and then a tap beside it (a cancel).
    std::vector<ButtonSpot> colours;
    for (auto& b : Buttons())
        if (b.name.rfind("PalleteEntry", 0) == 0) colours.push_back(b);
    if (!colours.empty()) {
        Wait(10);
        if (Chance(6))
            Tap({4, static_cast<float>(Engine::Screen::height) - 4});  // a corner: the backdrop, clear of the strip
        else
            Tap(colours[static_cast<size_t>(Engine::Random::Aside::Range(0, static_cast<int>(colours.size())))].center);
        return true;
    }
    if (Chance(200) && PressButton("PauseButton")) return true;
    if (Chance(25)) {
        // A prop now and then: selected when in stock (the next tap applies it), else a rewarded ad.
        std::vector<ButtonSpot> props;
        for (auto& b : Buttons())
            if (b.name.rfind("PropsButton_", 0) == 0) props.push_back(b);
        if (!props.empty()) {
            Tap(props[static_cast<size_t>(Engine::Random::Aside::Range(0, static_cast<int>(props.size())))].center);
            Wait(10);
            return true;
        }
    }
    return false;
}

void ClassicAutoPlayer::Plan() {
    if (PressDialogs()) return;
    auto* ai = Engine::World::Instance().FindObjectOfType<GlimmerActionAI>();
    if (!ai || ai->state != GlimmerActionAI::State::WaitingForUser || !ai->levelGrid || !ai->levelGrid->grid)
        return Wait(5);
    const GlimmerLevelGrid& board = *ai->levelGrid;
    std::vector<std::pair<int, int>> groups;
    for (int x = 0; x < board.GetGridWidth(); ++x)
        for (int y = 0; y < board.GetGridHeight(); ++y)
            if (board.HasMatchableGems(x, y, 2)) groups.push_back({x, y});
    if (groups.empty()) return Wait(5);
    auto [x, y] = groups[static_cast<size_t>(Engine::Random::Aside::Range(0, static_cast<int>(groups.size())))];
    Wait(Engine::Random::Aside::Range(5, 30));
    Tap(WorldToWindow(board.grid->GetWorldPosition(x, y)));
}

}  // namespace Corvane
