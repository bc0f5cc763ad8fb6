/*
 * Builds the time-rush scene on the shared gem-mode kit. The kit calls MakeBoard to create the
 * board with its first stage loaded, and the rest is hung around that board: growth row, props,
 * warning line, HUD, banner and intro card. The growth AI, the action AI and the manager are made
 * in that order, and the dialogs, HUD, hover and replay parts then get pointers to them. Most
 * steps use objects from earlier ones, so the order in BuildTimeRushGameScene matters.
 */
#include <algorithm>

#include "content/ArtKit.h"
#include "content/AssetDatabase.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Renderer.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "props/GemFlashPropsAction.h"
#include "props/PropsActionManager.h"
#include "scenes/GemModeScene.h"
#include "scenes/PropsBuilder.h"
#include "scenes/SceneBuilders.h"
#include "scenes/TimeRushSceneParts.h"
#include "scenes/Widgets.h"
#include "scenes/ReplayWatch.h"
#include "shell/BoardHover.h"
#include "shell/PauseDialogUI.h"
#include "shell/ScaleUp.h"
#include "shell/TimeRushIntroUI.h"
#include "timerush/FrozenMask.h"
#include "timerush/GrowupAI.h"
#include "timerush/LineVisual.h"
#include "timerush/PropsAIManager.h"
#include "timerush/TimeRushActionAI.h"
#include "timerush/TimeRushGridVisual.h"
#include "timerush/TimeRushLevelGrid.h"
#include "timerush/TimeRushManager.h"
#include "timerush/TimeRushMission.h"
#include "timerush/TimeRushUI.h"
#include "visual/GemVisualTemplates.h"

namespace Corvane {

namespace {

using namespace Engine;
using namespace Widgets;
using RushBoard = GemBoardOf<TimeRushLevelGrid, TimeRushMission>;

constexpr const char* kPage = "timerush";
const Color kRushCream = Color::Hex(0xFFF3C4);
const Color kRushLavender = Color::Hex(0xB9B3E6);

// Eight columns fill most of the width; the growth row sits under the board, the warning line
// just above it, the HUD above that and the prop buttons below. A thin frame keeps the growth
// row clear of the board's edge.
GemBoardLayout TimeRushLayout() {
    GemBoardLayout layout;
    layout.yOffset = -1;
    layout.framePadding = 0.15f;
    return layout;
}

RushBoard MakeBoard(const GemBoardLayout& layout) {
    const AssetDatabase& assets = AssetDatabase::Instance();
    RushBoard board = CreateGemBoardOf<TimeRushLevelGrid, TimeRushMission>(layout, "TimeRushLevelGrid", "TimeRushMission");
    // The stage assets are assigned before stage 1 is loaded. The scene builder later reads the
    // width and height from this mission to size the growth row and the props, so the load cannot
    // wait until then.
    board.mission->levelSOArray = assets.TimeRushStages();
    board.mission->randomLevelSO = assets.TimeRushRandomLevel();
    board.mission->Load(1);
    // Gems in the warning band pulse.
    GemVisualStyle style;
    style.cellSize = layout.cellSize;
    style.moveVisualAnimSO = assets.FindVisualAnim("move");
    style.exchangeVisualAnimSO = assets.FindVisualAnim("exchange");
    style.checkOverflow = true;
    board.glimmerVisual->gemTemplate = MakeGemVisualTemplate(style);
    return board;
}

// The growth row: a dim tray under the board whose still gem pictures sit on the visual layer's
// node, so a rebuilt board sweeps them away with the old gems.
TimeRushGridVisual* AddGrowthRow(RushBoard& board, int width) {
    const float cell = board.layout.cellSize;
    // The board is centred on yOffset, so half its height leads down to the bottom edge and
    // another half cell to the middle of the row. With an offset of -1, cells of 1 and ten rows:
    // -1 - 5 - 0.5 = -6.5.
    const float rowY = board.layout.yOffset - static_cast<float>(board.mission->GetHeight()) * cell / 2 - cell / 2;
    auto* tray = GameObject::Create("GrowthTray", &board.root->transform);
    tray->transform.SetPosition({0, rowY, 0});
    auto* traySprite = tray->AddComponent<SpriteRenderer>();
    traySprite->sprite = ArtKit::Get("panel_inset");
    // The tray is wider than the columns by 0.6 of a cell: eight columns of size 1 give 8.6 by
    // 1.2, which leaves 0.3 showing past the gems on either side.
    traySprite->size = {static_cast<float>(width) * cell + 0.6f * cell, cell * 1.2f};
    traySprite->sortingOrder = 1;
    traySprite->color = {1, 1, 1, 0.85f};

    auto* visual = board.glimmerVisual->gameObject()->AddComponentWith<TimeRushGridVisual>([&](TimeRushGridVisual& v) {
        v.glimmerVisual = board.glimmerVisual;
        // The cell size is captured by value because the template makes its gems after this
        // function has returned, when the local is gone.
        v.growupGemTemplate = Prefab{[cell] {
            auto* o = GameObject::Create("GrowupGem");
            auto* sprite = o->AddComponent<SpriteRenderer>();
            sprite->size = {cell * 0.78f, cell * 0.78f};
            // Above the tray, which is at 1, and below the frozen mask at 6 and the warning line
            // at 8.
            sprite->sortingOrder = 4;
            sprite->color = {0.85f, 0.85f, 0.9f, 0.8f};  // not yet in play
            o->AddComponentWith<GrowupGemGridVisual>([&](GrowupGemGridVisual& g) { g.spriteRenderer = sprite; });
            return o;
        }};
    });
    // The link goes both ways through the board: the grid gets the row's visual, and the visual
    // already holds the board's gem visual.
    board.levelGrid->timeRushGridVisual = visual;
    return visual;
}

// The two overlays that lie over the board. The line's sorting order, 8, puts it over the mask at
// 6. Both widths are counted in cells and do not follow the stage: ten cells for the line, so that
// it reaches one cell past an eight-column board on each side, and eight for the mask. Each sprite
// sits on a child object, and the component that drives it sits on the parent.
void AddWarningLineAndMask(const GemBoardLayout& layout) {
    auto* line = GameObject::Create("OverflowLine");
    auto* lineSprite = GameObject::Create("OverflowLineSprite", &line->transform)->AddComponent<SpriteRenderer>();
    lineSprite->sprite = ArtKit::Get("line_warning");
    lineSprite->size = {layout.cellSize * 10, layout.cellSize * 0.35f};
    lineSprite->sortingOrder = 8;
    line->AddComponentWith<LineVisual>([&](LineVisual& l) { l.lineRender = lineSprite; });

    auto* mask = GameObject::Create("FrozenMask");
    auto* maskSprite = GameObject::Create("FrozenMaskSprite", &mask->transform)->AddComponent<SpriteRenderer>();
    maskSprite->sprite = ArtKit::Get("frozen_mask");
    maskSprite->size = {layout.cellSize * 8, layout.cellSize * 1.15f};
    maskSprite->sortingOrder = 6;
    mask->AddComponentWith<FrozenMask>([&](FrozenMask& m) { m.frozenMask = maskSprite; });
}

// Carries the widgets from BuildHud to the components that drive them. It owns nothing: the
// objects belong to the canvas.
struct Hud {
    UI::Text* score = nullptr;
    UI::Text* stage = nullptr;
    UI::Text* best = nullptr;
    GameObject* stageClear = nullptr;
    UI::Button* pause = nullptr;
    UI::Image* progress = nullptr;
    UI::Text* progressText = nullptr;  // "60 / 100" over the bar
};

Hud BuildHud(GameObject* canvas) {
    Hud hud;
    auto* bar = Box(canvas, "TopBar", {0.5f, 1}, {0, -80}, {359, 140});
    Picture(bar, "panel", true);
    hud.pause = RoundButton(bar, "PauseButton", "icon_pause", "purple", {0, 1}, {38, -36}, 52);
    hud.stage = Label(Box(bar, "StageText", {0.5f, 1}, {0, -28}, {170, 30}), "StageLabel", "STAGE 1", 20, Color::White());
    hud.best = Label(Box(bar, "BestText", {1, 1}, {-66, -36}, {112, 26}), "BestLabel", "BEST 0", 15, kRushLavender);
    hud.score = Label(Box(bar, "ScoreText", {0.5f, 0.5f}, {0, -2}, {240, 52}), "ScoreLabel", "0", 44, kRushCream);
    auto* frame = Box(bar, "StageProgress", {0.5f, 0}, {0, 24}, {270, 18});
    Picture(frame, "progress_frame", true);
    auto* fill = Box(frame, "StageProgressFill", {0.5f, 0.5f}, {0, 0}, {262, 12});
    hud.progress = Picture(fill, "progress_fill", false);
    // As a filled image the bar keeps its size and shows only a part of it: an amount of 0.6 shows
    // about 157 of the 262 units. It starts at 0 to agree with the "0 / 100" label.
    hud.progress->type = UI::Image::Type::Filled;
    hud.progress->fillMethod = UI::Image::FillMethod::Horizontal;
    hud.progress->fillAmount = 0;
    hud.progressText = Label(Box(frame, "StageProgressText", {0.5f, 0.5f}, {0, 0}, {262, 18}), "StageProgressLabel", "0 / 100", 13,
                             Color::White());
    // The picture is left as created here; WireHud passes the object on to the HUD component.
    hud.stageClear = Box(bar, "StageClearImage", {1, 0.5f}, {-56, -10}, {78, 78});
    Picture(hud.stageClear, "stage_clear");
    return hud;
}

void BuildStageBanner(GameObject* layer) {
    auto* banner = Box(layer, "StageBanner", {0.5f, 0.5f}, {0, 60}, {300, 96});
    Picture(banner, "panel", true);
    banner->AddComponent<ScaleUp>();
    auto* text = Label(Box(banner, "StageBannerText", {0.5f, 0.5f}, {0, 0}, {280, 70}), "StageBannerLabel", "STAGE 2", 48,
                       Color::White());
    // The component gets the label and the colours to choose from; "STAGE 2" is only the text the
    // label starts with.
    banner->AddComponentWith<TimeRushMissionUI>([&](TimeRushMissionUI& m) {
        m.stageText = text;
        m.randomColorArray = {Color::Hex(0xFF5E6C), Color::Hex(0xFFC556), Color::Hex(0x5BE37D),
                              Color::Hex(0x4FB4FF), Color::Hex(0xB57BFF), Color::Hex(0xFF8A3D)};
    });
}

// One line of the intro card: a small picture made of the board's own pieces, and its words.
GameObject* IntroRow(GameObject* panel, const char* name, float y, const std::string& words) {
    // Returns the empty picture box for the caller to fill. The callers place the rows 88 units
    // apart, so their height of 76 leaves a gap of 12. `name` is the prefix of the child objects'
    // names, so each row needs its own.
    auto* row = Box(panel, name, {0.5f, 1}, {0, y}, {290, 76});
    auto* text = Label(Box(row, std::string(name) + "Text", {1, 0.5f}, {-104, 0}, {200, 72}), std::string(name) + "Label", words, 15,
                       kRushLavender, TextAnchor::MiddleLeft, false);
    text->wrap = true;
    return Box(row, std::string(name) + "Picture", {0, 0.5f}, {38, 0}, {72, 72});
}

// `at` is measured from the middle of the picture box, so negative values go left and down.
void Gem(GameObject* picture, const char* kind, Vector2 at, float size = 26) {
    Picture(Box(picture, "Gem", {0.5f, 0.5f}, at, {size, size}), kind);
}

// The first entry's card: the rising board, the row that fills, the line not to cross.
void BuildIntroCard(GameObject* canvas) {
    DialogLook look{"TimeRushIntro", "TimeRushIntroBackdrop", "TimeRushIntroPanel", {330, 440}};
    look.popIn = false;  // game time stands still under it
    look.dim.a = 0.75f;
    Dialog d = BuildDialog(canvas, look);
    DialogTitle(d.panel, "TimeRushIntroTitle", "TIME RUSH", {260, 44}, 32, kRushCream);

    GameObject* rising = IntroRow(d.panel, "IntroRising", -124, "The board rises: every push lifts all the gems one row.");
    Gem(rising, "gem_blue", {-12, -14});
    Gem(rising, "gem_red", {12, -14});
    Gem(rising, "gem_green", {-12, 10});
    Label(Box(rising, "Arrow", {0.5f, 0.5f}, {18, 16}, {30, 30}), "ArrowLabel", "\xE2\x86\x91", 26, kRushCream);

    GameObject* row = IntroRow(d.panel, "IntroRow", -212, "Under the board a row fills gem by gem; when it is full, it pushes.");
    Picture(Box(row, "Tray", {0.5f, 0.5f}, {0, 0}, {70, 28}), "panel_inset", true);
    // The two gems stand 20 apart at the left of the tray, which leaves room for a third at the
    // right: the row is shown still filling.
    Gem(row, "gem_yellow", {-22, 0}, 20);
    Gem(row, "gem_purple", {-2, 0}, 20);

    GameObject* line = IntroRow(d.panel, "IntroLine", -300, "Pop groups to make room: the gems must not cross the red line.");
    Picture(Box(line, "Line", {0.5f, 0.5f}, {0, 16}, {70, 12}), "line_warning");
    Gem(line, "gem_cyan", {-14, -8});
    Gem(line, "gem_pink", {12, -8});

    auto* go = WideButton(d.panel, "TimeRushIntroButton", "Let's go!", "green", {0.5f, 0}, {0, 50}, {210, 60});
    // The same button is the dialog's default and the one that closes the card, so there is a
    // single way on from it.
    d.modal->defaultButton = go;
    d.root->AddComponentWith<TimeRushIntroUI>([&](TimeRushIntroUI& t) { t.closeButton = go; });
}

}  // namespace

void BuildTimeRushGameScene() {
    GemModeSpec mode;
    mode.page = kPage;
    mode.layout = TimeRushLayout();
    mode.minColumns = 9;
    mode.retryCaption = "Retry";
    mode.toastBottom = 20;  // the prop buttons sit low, under the growth row
    // The kit decides when the board is made, by calling the function passed here. It captures
    // `mode` by reference, which is enough as the board is ready when the call returns.
    auto scene = BuildGemModeScene(mode, [&] { return MakeBoard(mode.layout); });
    // Without a finished kit there is no board or canvas to build on, so the scene stops here.
    if (!scene.ok) return;
    RushBoard& board = scene.board;
    const int width = board.mission->GetWidth();
    AddGrowthRow(board, width);
    // The prop buttons go under the growth row.
    scene.propButtonRow->anchoredPosition.y -= mode.layout.cellSize * 1.3f / scene.canvasUnit;
    TimeRushMission* mission = board.mission;
    // No colour change here: it offers a classic level's kinds.
    GemModeProps props = BuildGemModeProps(scene, board, width, mission->GetHeight(), {.glimmerManager = nullptr});
    // The hint at the foot of the screen, under the prop buttons.
    AddPropsHintLine(scene, -366, "Clear the gems before they cross the line");

    // Made first because the action AI below takes a pointer to it. Both work on the same level
    // grid.
    auto* growup = GameObject::Create("GrowupAI")->AddComponentWith<GrowupAI>([&](GrowupAI& g) { g.levelGrid = board.levelGrid; });
    auto* ai = GameObject::Create("TimeRushActionAI")->AddComponentWith<TimeRushActionAI>([&](TimeRushActionAI& a) {
        a.levelGrid = board.levelGrid;
        a.growupAI = growup;
        a.propsActionManager = scene.propsActionManager;
        a.userInput = scene.userInput;
    });
    // The game-over fade: greys the board, not the HUD or the dialogs.
    auto* volume = GameObject::Create("PostProcessingVolume");
    volume->AddComponent<ColorAdjustments>();
    // Starts inactive so that the board keeps its colours while the game is played.
    volume->SetActive(false);
    auto* manager = GameObject::Create("TimeRushManager")->AddComponentWith<TimeRushManager>([&](TimeRushManager& m) {
        m.mission = board.mission;
    });
    // The pause dialog came with the kit, before there was a manager, so it gets its manager only
    // now.
    scene.pauseDialog->gameManager = manager;
    // The event's arguments are ignored: in this mode a game over is always put down to an
    // overflowed board.
    scene.gameOverDialog->gameOverReason = [](const BaseGameManager::OnGameOverEventArgs&) {
        return std::string(GameOverUI::BOARD_OVERFLOWED);
    };
    // Has to follow BuildGemModeProps, as it shares the flash action made there. The three special
    // gems are looked up by their asset names, so renaming one in the content means changing it
    // here too.
    GameObject::Create("PropsAIManager")->AddComponentWith<PropsAIManager>([&](PropsAIManager& p) {
        const AssetDatabase& assets = AssetDatabase::Instance();
        p.levelGrid = board.levelGrid;
        p.frozenGemSO = assets.FindGem("gem_frozen");
        p.bombGemSO = assets.FindGem("gem_bomb");
        p.exchangeGemSO = assets.FindGem("gem_exchange");
        p.gemFlashPropsAction = props.flash;
    });
    AddWarningLineAndMask(mode.layout);

    Hud hud = BuildHud(scene.hudCanvas);
    // The HUD has to be built first, since WireHud copies its widgets into the component. The
    // progress bar is driven apart from the rest, by a component on the bar's own object that
    // reads the manager.
    scene.hudCanvas->AddComponentWith<TimeRushUI>([&](TimeRushUI& ui) { WireHud(ui, hud, scene.pauseDialog); });
    hud.progress->gameObject()->AddComponentWith<StageProgressUI>([&](StageProgressUI& p) {
        p.progressImage = hud.progress;
        p.progressText = hud.progressText;
        p.timeRushManager = manager;
    });
    BuildStageBanner(scene.bannerLayer);
    BuildIntroCard(scene.dialogCanvas);

    // A full growth row is pushed before any tap, so it takes no tap either.
    auto* grid = board.levelGrid;
    // The first function says when the hover may react: only while the action AI waits for the
    // player and the growth row still has room. The second gives the points for a number of gems.
    // `ai` and `grid` are captured by value, because the hover calls these functions after the
    // locals here are gone.
    BoardHover* hover = AddBoardHover(
        *grid, [ai, grid] { return ai->state == TimeRushActionAI::State::WaitingForUser && !grid->IsGrowupGridFull(); },
        [](int count) { return TimeRushManager::GetPropsScore(count); }, scene.propsActionManager, scene.boardCursor);
    hover->propGemsFire = true;

    // Gathers the manager and both AIs in one component, so it comes after all three are made.
    GameObject::Create("TimeRushState")->AddComponentWith<TimeRushStateDump>([&](TimeRushStateDump& d) {
        d.manager = manager;
        d.actionAI = ai;
        d.growupAI = growup;
    });
    // Comes last for two reasons. It needs the manager, the grid and the palette from the steps
    // above, and for a watched game it lays a clear sheet on the dialog canvas that has to cover
    // everything already there, the intro card included.
    AddReplayParts(scene, Replay::Mode::TimeRush, manager, *grid, props.palette);
}

}  // namespace Corvane
