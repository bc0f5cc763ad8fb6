/*
 * Carries a replay from the moment it is chosen to the scene that plays it. PrepareReplay fills a
 * sandboxed preference store with the game's starting values and parks the replay in
 * ReplayPlayer::pending; AddReplayPlayerIfWaiting moves it from there into a player component
 * while the next scene is being built. AddReplayParts then looks at parts.replayPlayer: with a
 * player it wires it up and builds the watch bar, without one it adds a recorder. So the waiting
 * player has to be added before AddReplayParts runs, or the scene records instead of playing back.
 */
#include "scenes/ReplayWatch.h"

#include "classic/GlimmerRepository.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "props/PropsRepository.h"
#include "scenes/GemModeScene.h"
#include "scenes/PropsBuilder.h"
#include "scenes/Widgets.h"
#include "shell/BoardCursor.h"
#include "shell/Loader.h"
#include "shell/PauseDialogUI.h"
#include "shell/Replays.h"

namespace Corvane {

using namespace Engine;
using namespace Widgets;

namespace {
Loader::Scene SceneOf(Replay::Mode mode) {
    switch (mode) {
        case Replay::Mode::Classic: return Loader::Scene::GlimmerGameScene;
        case Replay::Mode::TimeRush: return Loader::Scene::TimeRushGameScene;
        case Replay::Mode::Daily: return Loader::Scene::DailyGameScene;
    }
    // Reached only by a value outside the three modes, which then opens the classic scene.
    return Loader::Scene::GlimmerGameScene;
}
}  // namespace

std::string ReplayScene(Replay::Mode mode) { return Loader::SceneName(SceneOf(mode)); }

void PrepareReplay(const Replay& replay) {
    PreferenceStore::EndSandbox();  // watching again starts from the values outside
    // Begun before the writes below, so that the replay's level, score and stocks land in the
    // sandbox and leave the player's own values alone.
    PreferenceStore::BeginSandbox();
    // Only a daily replay uses the daily progress; a time-rush replay writes to the same
    // repository as a classic one.
    GlimmerRepository& progress = replay.mode == Replay::Mode::Daily ? GlimmerRepository::Daily() : GlimmerRepository::Instance();
    // Level 1 with no score is a fresh start and resets the progress; level 1 with a score of 50
    // is still saved. The 64-bit score is capped to fit an int, so 3,000,000,000 is saved as
    // 2,147,483,647.
    if (replay.startLevel > 1 || replay.startScore > 0)
        progress.Save(static_cast<int>(std::min<int64_t>(replay.startScore, INT32_MAX)), replay.startLevel);
    else
        progress.Reset();
    const auto& props = PropsCatalog();
    // Stocks are matched to props by place in the catalogue, so its order matters to stored
    // replays. The shorter list ends the loop: four stocks against six props set the first four
    // and leave the other two as they are.
    for (size_t i = 0; i < props.size() && i < replay.startStock.size(); ++i)
        PropsRepository::Instance().SetPropsCount(props[i], replay.startStock[i]);
    // Has to be in place before the scene is built, as the builder takes its player from here.
    // Preparing another replay first replaces this one.
    ReplayPlayer::pending = replay;
}

void WatchReplay(const Replay& replay) {
    PrepareReplay(replay);
    Loader::Load(SceneOf(replay.mode));
}

void AddReplayPlayerIfWaiting(GemModeParts& parts) {
    if (!ReplayPlayer::pending) return;
    parts.replayPlayer = GameObject::Create("ReplayPlayer")->AddComponentWith<ReplayPlayer>([](ReplayPlayer& p) {
        p.replay = std::move(*ReplayPlayer::pending);
        // Moving the value out does not empty the optional, so without the reset the next scene
        // would find a replay waiting again.
        ReplayPlayer::pending.reset();
    });
}

namespace {

void BuildWatchBar(GemModeParts& parts, ReplayPlayer* player) {
    // Over everything the game shows, a clear sheet keeps the viewer's presses from the game.
    UI::Filler(parts.dialogCanvas, "WatchShield")->AddComponent<UI::ModalPanel>();

    auto* bar = Box(parts.dialogCanvas, "WatchBar", {0.5f, 0}, {0, 54}, {359, 92});
    Picture(bar, "panel", true);
    auto* title = Label(Box(bar, "WatchTitle", {0, 1}, {92, -22}, {160, 24}), "WatchTitleLabel",
                        std::string("REPLAY \u00B7 ") + (player->replay.mode == Replay::Mode::TimeRush ? "TIME RUSH"
                                                         : player->replay.mode == Replay::Mode::Daily  ? "DAILY"
                                                                                                       : "CLASSIC"),
                        15, Color::Hex(0xFFC556), TextAnchor::MiddleLeft);
    title->bestFit = true;
    auto* play = RoundButton(bar, "WatchPlayButton", "icon_pause", "green", {1, 0.5f}, {-158, 8}, 46);
    UI::Image* playIcon = nullptr;
    // There is no break, so the last child with an image wins; with no such child the icon stays
    // null.
    for (Transform* child : play->gameObject()->transform.children())
        if (auto* image = child->gameObject()->GetComponent<UI::Image>()) playIcon = image;
    auto* speed = WideButton(bar, "WatchSpeedButton", "1\u00D7", "blue", {1, 0.5f}, {-94, 8}, {66, 46});
    UI::Text* speedText = speed->gameObject()->GetComponentInChildren<UI::Text>();
    auto* exit = RoundButton(bar, "WatchExitButton", "icon_close", "orange", {1, 0.5f}, {-32, 8}, 46);
    auto* frame = Box(bar, "WatchProgress", {0.5f, 0}, {0, 16}, {327, 12});
    Picture(frame, "progress_frame", true);
    auto* fill = Picture(Box(frame, "WatchProgressFill", {0.5f, 0.5f}, {0, 0}, {321, 7}), "progress_fill");
    fill->type = UI::Image::Type::Filled;
    fill->fillAmount = 0;
    auto* status = Label(Box(bar, "WatchStatus", {0, 1}, {92, -50}, {160, 20}), "WatchStatusLabel", "Watching a game", 12,
                         Color::White(), TextAnchor::MiddleLeft, false);
    status->bestFit = true;
    status->minFontSize = 8;
    bar->AddComponentWith<ReplayWatchBar>([&](ReplayWatchBar& w) {
        w.player = player;
        w.playButton = play;
        w.playIcon = playIcon;
        w.speedButton = speed;
        w.speedText = speedText;
        w.exitButton = exit;
        w.progressFill = fill;
        w.statusText = status;
        // The sandbox ends before the menu loads, so the menu reads the player's own values and
        // not the replay's.
        w.onExit = [] {
            PreferenceStore::EndSandbox();
            Loader::Load(Loader::Scene::MainMenuScene);
        };
        // The handler keeps its own copy, so Again does not depend on the player component when it
        // is pressed.
        Replay replay = player->replay;
        w.onAgain = [replay] { WatchReplay(replay); };
    });
}

}  // namespace

void AddReplayParts(GemModeParts& parts, Replay::Mode mode, BaseGameManager* manager, const BaseLevelGrid& grid,
                    PalleteSelectionUI* palette) {
    const auto& props = PropsCatalog();
    if (ReplayPlayer* player = parts.replayPlayer) {
        player->gameManager = manager;
        // Only the grid's address is kept, here and in the recorder below, so the grid must
        // outlive whichever of the two is made.
        player->grid = &grid;
        player->userInput = parts.userInput;
        player->pauseDialog = parts.pauseDialog;
        player->palette = palette;
        player->props = props;
        if (parts.boardCursor) player->silenced.push_back(parts.boardCursor);
        // The game's own way on from its end is not the viewer's: the bar has Again and Exit.
        if (GameOverUI* over = parts.gameOverDialog)
            for (UI::Button* b : {over->restartButton, over->newGameButton, over->mainMenuButton})
                if (b) b->gameObject()->SetActive(false);
        BuildWatchBar(parts, player);
        // Leaving here keeps a watched game from being recorded as a new one.
        return;
    }
    GameObject::Create("ReplayRecorder")->AddComponentWith<ReplayRecorder>([&](ReplayRecorder& r) {
        r.mode = mode;
        r.gameManager = manager;
        r.grid = &grid;
        r.props = props;
    });
}

}  // namespace Corvane
