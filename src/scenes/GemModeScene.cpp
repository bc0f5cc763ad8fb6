/*
 * Builds the surroundings of a gem board in two halves, with the board itself made by the caller
 * in between. The first half creates the camera, loads the assets and adds the event hub; if
 * loading fails it stops there and the caller must not go on. The second half fits the camera to
 * the board's size, derives the world size of a canvas unit from that view, and then adds input,
 * services, canvases, dialogs and audio. Both halves record what they create in one GemModeParts,
 * which later steps read, so the order of the statements matters.
 */
#include "scenes/GemModeScene.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "board/BaseLevelGrid.h"
#include "gem/AIEventManager.h"
#include "content/ArtKit.h"
#include "content/AssetDatabase.h"
#include "platform/core/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/SpriteRenderer.h"
#include "props/PropsActionManager.h"
#include "scenes/ServiceFacades.h"
#include "scenes/Widgets.h"
#include "gem/TapRipple.h"
#include "services/UserInput.h"
#include "shell/AutoResolutionCamera.h"
#include "shell/BackgroundPause.h"
#include "shell/BoardCursor.h"
#include "shell/KeyboardFocus.h"
#include "shell/PauseDialogUI.h"
#include "shell/Replays.h"
#include "scenes/ReplayWatch.h"
#include "gem/Toast.h"
#include "platform/core/Application.h"

namespace Corvane {

namespace {

using namespace Engine;
using namespace Widgets;

const Color kCream = Color::Hex(0xFFF3C4);
const Color kLavender = Color::Hex(0xB9B3E6);

// Builds the pause dialog and hands its buttons to a PauseDialogUI, which reacts to them. No game
// manager is set here: the mode's builder assigns it once its manager exists.
PauseDialogUI* BuildPauseDialog(GameObject* canvas, const GemModeSpec& mode) {
    Dialog d = BuildDialog(canvas, {"PauseDialog", "PauseBackdrop", "PausePanel", {300, 460}});
    auto* backdropButton = UI::AddButton(d.backdrop, nullptr);
    // The backdrop is a button too, so it would shrink under a finger like the others; a pressed
    // scale of 1 keeps it still.
    backdropButton->pressedScale = 1;
    DialogTitle(d.panel, "PauseTitle", "PAUSED", {240, 44}, 34, kCream);
    auto* close = RoundButton(d.panel, "PauseCloseButton", "icon_close", "grey", {1, 1}, {-26, -26}, 46);
    // Buttons come back in the order listed, and the indices 0 to 2 below rely on it: a reordered
    // entry needs its index changed too.
    auto buttons = ButtonColumn(d.panel,
                                {{"PauseResumeButton", "Resume", "green"},
                                 {"PauseNewGameButton", "New Game", "orange"},
                                 {"PauseMainMenuButton", "Main Menu", "blue"}},
                                40, 76, {224, 62});
    // The panel's middle stays clear of buttons: a tap there only hits the panel.
    PauseSwitches(d.panel, 54);
    // New Game asks first, over the pause panel; the Main Menu keeps the progress and needs no question.
    d.modal->defaultButton = buttons[0];
    PauseQuestion confirm = BuildPauseQuestion(d.root, "Abandon stage 1?", "This run's score will be lost.", "Abandon");
    return d.root->AddComponentWith<PauseDialogUI>([&](PauseDialogUI& p) {
        p.confirmPanel = confirm.root;
        p.confirmText = confirm.title;
        p.confirmButton = confirm.confirm;
        p.cancelButton = confirm.cancel;
        p.resumeButton = buttons[0];
        p.newGameButton = buttons[1];
        p.mainMenuButton = buttons[2];
        p.closeButton = close;
        p.backgroundButton = backdropButton;
        p._page = mode.page;
    });
}

// The new-best badge breathes while it celebrates.
Animator* AddBadgeAnimator(GameObject* badge) {
    // Two states driven by the bool "best": the badge pulses while it is true and goes back to
    // rest when it turns false. The animator starts disabled, and GameOverUI receives it along
    // with the badge.
    auto* animator = badge->AddComponent<Animator>();
    // Rest holds the scale at 1 instead of leaving it alone, so a pulse cut off midway, say at
    // 1.05, does not leave the badge enlarged.
    AnimationClip rest{"rest", 0.1f, false, {{AnimationClip::Property::Scale, AnimationCurve::Linear(0, 1, 0.1f, 1)}}, {}};
    // The scale goes from 1 to 1.09 at 0.45 s and back to 1 at 0.9 s; equal ends let the loop
    // repeat without a jump.
    AnimationClip pulse{"best", 0.9f, true,
                        {{AnimationClip::Property::Scale, AnimationCurve({{0, 1}, {0.45f, 1.09f}, {0.9f, 1}})}},
                        {}};
    animator->AddState("rest", rest);
    animator->AddState("best", pulse);
    animator->AddTransition("rest", "best").WhenBool("best", true);
    animator->AddTransition("best", "rest").WhenBool("best", false);
    animator->SetEnabled(false);
    return animator;
}

GameOverUI* BuildGameOverDialog(GameObject* canvas, const GemModeSpec& mode) {
    DialogLook look{"GameOverDialog", "GameOverBackdrop", "GameOverPanel", {334, 490}};
    look.dim.a = 0.7f;
    Dialog d = BuildDialog(canvas, look);
    auto* title = DialogTitle(d.panel, "GameOverTitle", "GAME OVER", {280, 48}, 36, Color::Hex(0xFF8A8A));
    // The ribbon rides on the panel's top edge, above the title it goes with.
    auto* badgeBox = Box(d.panel, "NewRecordBadge", {0.5f, 1}, {0, 22}, {190, 80});
    auto* badge = Picture(badgeBox, "new_record");
    badge->preserveAspect = true;
    auto* animator = AddBadgeAnimator(badgeBox);
    auto* score = Label(Box(d.panel, "GameOverScore", {0.5f, 0.5f}, {0, 100}, {260, 70}), "GameOverScoreLabel", "0", 58, kCream);
    auto* best = Label(Box(d.panel, "GameOverBest", {0.5f, 0.5f}, {0, 48}, {260, 30}), "GameOverBestLabel", "BEST 0", 20, kLavender);
    // Why the game ended, on one line: a long number shrinks the text rather than break it.
    auto* reason = Label(Box(d.panel, "GameOverReason", {0.5f, 0.5f}, {0, 12}, {306, 26}), "GameOverReasonLabel", "", 16,
                         kCream, TextAnchor::MiddleCenter, false);
    reason->wrap = false;
    reason->bestFit = true;
    reason->minFontSize = 8;
    // Watch the game just played again (and, in the browser, share it): beside the last button.
    auto* watch = RoundButton(d.panel, "GameOverWatchButton", "icon_play", "purple", {0.5f, 0.5f}, {-134, -186}, 46);
    // The replay is looked up at the tap, not when the dialog is built, since the game it should
    // show has not been played yet. With no finished game the tap does nothing.
    watch->AddListener([] {
        if (const auto& last = ReplayRecorder::LastFinished()) WatchReplay(*last);
    });
    // The handler is tested once, while the dialog is built: where none is set by then, the button
    // does not exist at all.
    if (Application::copyReplayLinkHandler) {
        auto* share = RoundButton(d.panel, "GameOverCopyLinkButton", "icon_more", "blue", {0.5f, 0.5f}, {134, -186}, 46);
        share->AddListener([] {
            if (const auto& last = ReplayRecorder::LastFinished()) {
                Application::copyReplayLinkHandler(last->Encode());
                Toast::ShowToast("Link copied: a friend can watch it, then play the same boards");
            }
        });
    }
    auto buttons = ButtonColumn(d.panel,
                                {{"GameOverRestartButton", mode.retryCaption, "green"},
                                 {"GameOverNewGameButton", "New Game", "orange"},
                                 {"GameOverMainMenuButton", "Main Menu", "blue"}},
                                -42, 72, {204, 62});
    d.modal->defaultButton = buttons[0];
    return d.root->AddComponentWith<GameOverUI>([&](GameOverUI& g) {
        g.hasAd = mode.gameOverHasAd;
        g._page = mode.page;
        g.scoreText = score;
        g.bestScoreText = best;
        g.gameOverText = title;
        g.newRecordImage = badge;
        g.reasonText = reason;
        g.animator = animator;
        g.restartButton = buttons[0];
        g.newGameButton = buttons[1];
        g.mainMenuButton = buttons[2];
    });
}

// The row's top edge sits just under the board's frame. It is placed from the screen's middle,
// which the camera keeps on the world's origin at any window size.
RectTransform* AddPropButtonRow(GameObject* canvas, const GemModeParts& parts, const GemBoardLayout& layout, int height) {
    // World y of the frame's lower edge: the board is centred on yOffset, so half its height and
    // the padding come off. With yOffset 6, ten rows of size 4 and padding 0.42 this gives 6 - 20
    // - 1.68 = -15.68.
    const float frameBottom = layout.yOffset - static_cast<float>(height) * layout.cellSize / 2 - layout.framePadding * layout.cellSize;
    // From world units to canvas units, so canvasUnit must already be set. At about 0.118 world
    // units each, -15.68 becomes roughly -133, and the row starts 6 units lower.
    const float top = frameBottom / parts.canvasUnit;
    auto* row = UI::Element(canvas, "PropButtonRow", {0.5f, 0.5f}, {0, top - 6}, {359, 64});
    auto* rect = row->GetComponent<RectTransform>();
    // With the pivot on the top edge, the position above is that of the row's top and its 64 units
    // of height hang downwards, away from the board.
    rect->pivot = {0.5f, 1};
    return rect;
}

}  // namespace

// The aids keep the grid's address, so the grid has to outlive them. The overlay and the tester
// are made before DevAidKeys, which points at both.
void AddDeveloperAids(GemModeParts& parts, BaseLevelGrid& grid) {
    auto* aids = GameObject::Create("DeveloperAids");
    auto* overlay = aids->AddComponentWith<GridStateOverlay>([&](GridStateOverlay& o) { o.levelGrid = &grid; });
    auto* tester = aids->AddComponentWith<GemReplaceTester>([&](GemReplaceTester& t) {
        t.levelGrid = &grid;
        // Plain pointers to gems that the asset database owns; the tester does not keep them
        // alive.
        for (const auto& gem : AssetDatabase::Instance().Gems()) t.kinds.push_back(gem.get());
    });
    aids->AddComponentWith<DevAidKeys>([&](DevAidKeys& keys) {
        keys.overlay = overlay;
        keys.tester = tester;
    });
    parts.developerAids = aids;
}

// Must follow FinishGemModeScene, which creates the user input and the pause dialog passed on
// here; earlier, both would be null.
void AddKeyboardPlay(GemModeParts& parts, BaseLevelGrid& grid) {
    AddKeyboardFocus();
    parts.boardCursor = AddBoardCursor(grid, parts.userInput, parts.pauseDialog);
}

bool BeginGemModeScene(GemModeParts& parts) {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform.localPosition = {0, 0, -10};
    parts.camera = cameraObject->AddComponent<Camera>();
    // On failure the camera is already there, but the hub is not, and `ok` stays false for the
    // caller to test.
    if (auto error = AssetDatabase::EnsureLoaded()) {
        Log::Error(*error);
        return false;
    }
    // The hub comes first: every other gem-mode component looks it up on create.
    parts.eventHub = GameObject::Create("AIEventManager")->AddComponent<AIEventManager>();
    AddReplayPlayerIfWaiting(parts);
    return true;
}

void FinishGemModeScene(GemModeParts& parts, const GemModeSpec& mode, const GemBoardFrame& board, int width, int height) {
    AddGemBoardBackdrop(board, width, height);
    const GemBoardLayout& layout = board.layout;
    // Narrow boards are framed as if they had minColumns, so a board 6 wide is shown at the scale
    // of 10. The margin is the frame's padding plus half a world unit: for padding 0.42 and cells
    // of 4 that is 2.18 a side, or 44.36 units across ten columns.
    FitCameraToBoardWidth(*parts.camera, std::max(width, mode.minColumns), layout.cellSize,
                          layout.framePadding * layout.cellSize + 0.5f);
    // The orthographic size is half the view's height, so twice that over the design height of 812
    // gives one canvas unit. It has to come after the camera fit and before the prop-button row,
    // which divides by it.
    parts.canvasUnit = parts.camera->orthographicSize * 2 / 812.f;

    auto* background = GameObject::Create("Background");
    parts.background = background->AddComponent<SpriteRenderer>();
    parts.background->sprite = ArtKit::Get("background");
    // A square as wide as the view is high, which more than covers the portrait design screen.
    parts.background->size = {parts.camera->orthographicSize * 2, parts.camera->orthographicSize * 2};
    parts.background->sortingOrder = -10;
    parts.camera->gameObject()->AddComponentWith<AutoResolutionCamera>([&](AutoResolutionCamera& fit) { fit.background = parts.background; });

    parts.userInput = GameObject::Create("UserInput")->AddComponent<UserInput>();
    // A tap the busy board drops is answered where the finger was.
    GameObject::Create("TapRipple")->AddComponentWith<TapRipple>([&](TapRipple& r) { r.size = layout.cellSize * 1.5f; });
    parts.propsActionManager = GameObject::Create("PropsActionManager")->AddComponent<PropsActionManager>();
    parts.services = GameObject::Create("Services");
    parts.ads = AddAdsFacade(parts.services);
    if (mode.startAnalytics) AddAnalyticsStarter(parts.services);

    parts.hudCanvas = GameObject::Create("HUDCanvas");
    parts.hudCanvas->AddComponent<Canvas>()->sortingOrder = 0;
    parts.propButtonRow = AddPropButtonRow(parts.hudCanvas, parts, layout, height);

    // Sorting order 20 puts this canvas above the HUD's 0. On it, the banner layer is created
    // before the dialogs so that it lies beneath them.
    parts.dialogCanvas = GameObject::Create("DialogCanvas");
    parts.dialogCanvas->AddComponent<Canvas>()->sortingOrder = 20;
    parts.bannerLayer = UI::Filler(parts.dialogCanvas, "Banners");
    parts.pauseDialog = BuildPauseDialog(parts.dialogCanvas, mode);
    parts.gameOverDialog = BuildGameOverDialog(parts.dialogCanvas, mode);
    parts.toast = AddToast(parts.dialogCanvas, mode.toastBottom);

    parts.audio = GameObject::Create("Audio");
    parts.audioManager = AddAudioManager(parts.audio);
    // BackgroundPause needs the pause dialog, so the audio object comes after the dialogs.
    parts.audio->AddComponentWith<BackgroundPause>([&](BackgroundPause& b) { b.pauseDialog = parts.pauseDialog; });
    parts.ok = true;
}

void WriteBoardPlacement(nlohmann::json& board, const BaseLevelGrid& grid) {
    auto* camera = Camera::main();
    // Without a main camera or a built grid the JSON is left as it was, so readers must expect
    // both keys to be absent.
    if (!camera || !grid.grid) return;
    Vector3 origin = camera->WorldToScreenPoint(grid.grid->GetWorldPosition(0, 0));
    Vector3 next = camera->WorldToScreenPoint(grid.grid->GetWorldPosition(1, 0));
    // WorldToScreenPoint counts y from the bottom, the dump from the top: on a screen 812 high, a
    // y of 300 is written as 512.
    board["originScreen"] = {origin.x, static_cast<float>(Screen::height) - origin.y};
    // The distance between neighbouring columns of one row, in screen pixels, so it follows the
    // current camera view and window size.
    board["cellScreen"] = next.x - origin.x;
}

}  // namespace Corvane
