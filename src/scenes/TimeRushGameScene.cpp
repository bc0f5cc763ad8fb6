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
#include "shell/BoardHover.h"
#include "shell/PauseDialogUI.h"
#include "shell/ScaleUp.h"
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
const Color kCream = Color::Hex(0xFFF3C4);
const Color kLavender = Color::Hex(0xB9B3E6);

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
    const float rowY = board.layout.yOffset - static_cast<float>(board.mission->GetHeight()) * cell / 2 - cell / 2;
    auto* tray = GameObject::Create("GrowthTray", &board.root->transform);
    tray->transform.SetPosition({0, rowY, 0});
    auto* traySprite = tray->AddComponent<SpriteRenderer>();
    traySprite->sprite = ArtKit::Get("panel_inset");
    traySprite->size = {static_cast<float>(width) * cell + 0.6f * cell, cell * 1.2f};
    traySprite->sortingOrder = 1;
    traySprite->color = {1, 1, 1, 0.85f};

    auto* visual = board.glimmerVisual->gameObject()->AddComponentWith<TimeRushGridVisual>([&](TimeRushGridVisual& v) {
        v.glimmerVisual = board.glimmerVisual;
        v.growupGemTemplate = Prefab{[cell] {
            auto* o = GameObject::Create("GrowupGem");
            auto* sprite = o->AddComponent<SpriteRenderer>();
            sprite->size = {cell * 0.78f, cell * 0.78f};
            sprite->sortingOrder = 4;
            sprite->color = {0.85f, 0.85f, 0.9f, 0.8f};  // not yet in play
            o->AddComponentWith<GrowupGemGridVisual>([&](GrowupGemGridVisual& g) { g.spriteRenderer = sprite; });
            return o;
        }};
    });
    board.levelGrid->timeRushGridVisual = visual;
    return visual;
}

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

struct Hud {
    UI::Text* score = nullptr;
    UI::Text* stage = nullptr;
    UI::Text* best = nullptr;
    GameObject* stageClear = nullptr;
    UI::Button* pause = nullptr;
    UI::Image* progress = nullptr;
};

Hud BuildHud(GameObject* canvas) {
    Hud hud;
    auto* bar = Box(canvas, "TopBar", {0.5f, 1}, {0, -80}, {359, 140});
    Picture(bar, "panel", true);
    hud.pause = RoundButton(bar, "PauseButton", "icon_pause", "purple", {0, 1}, {38, -36}, 52);
    hud.stage = Label(Box(bar, "StageText", {0.5f, 1}, {0, -28}, {170, 30}), "StageLabel", "STAGE 1", 20, Color::White());
    hud.best = Label(Box(bar, "BestText", {1, 1}, {-66, -36}, {112, 26}), "BestLabel", "BEST 0", 15, kLavender);
    hud.score = Label(Box(bar, "ScoreText", {0.5f, 0.5f}, {0, -2}, {240, 52}), "ScoreLabel", "0", 44, kCream);
    auto* frame = Box(bar, "StageProgress", {0.5f, 0}, {0, 24}, {270, 18});
    Picture(frame, "progress_frame", true);
    auto* fill = Box(frame, "StageProgressFill", {0.5f, 0.5f}, {0, 0}, {262, 12});
    hud.progress = Picture(fill, "progress_fill", false);
    hud.progress->type = UI::Image::Type::Filled;
    hud.progress->fillMethod = UI::Image::FillMethod::Horizontal;
    hud.progress->fillAmount = 0;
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
    banner->AddComponentWith<TimeRushMissionUI>([&](TimeRushMissionUI& m) {
        m.stageText = text;
        m.randomColorArray = {Color::Hex(0xFF5E6C), Color::Hex(0xFFC556), Color::Hex(0x5BE37D),
                              Color::Hex(0x4FB4FF), Color::Hex(0xB57BFF), Color::Hex(0xFF8A3D)};
    });
}

}  // namespace

void BuildTimeRushGameScene() {
    GemModeSpec mode;
    mode.page = kPage;
    mode.layout = TimeRushLayout();
    mode.minColumns = 9;
    mode.retryCaption = "Retry";
    mode.toastBottom = 20;  // the prop buttons sit low, under the growth row
    auto scene = BuildGemModeScene(mode, [&] { return MakeBoard(mode.layout); });
    if (!scene.ok) return;
    RushBoard& board = scene.board;
    const int width = board.mission->GetWidth();
    AddGrowthRow(board, width);
    // The prop buttons go under the growth row.
    scene.propButtonRow->anchoredPosition.y -= mode.layout.cellSize * 1.3f / scene.canvasUnit;
    TimeRushMission* mission = board.mission;
    GemModeProps props = BuildGemModeProps(scene, board, width, mission->GetHeight(),
                                           {.glimmerManager = nullptr, .levelGemSOList = [mission] { return mission->GetGemList(); }});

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
    volume->SetActive(false);
    auto* manager = GameObject::Create("TimeRushManager")->AddComponentWith<TimeRushManager>([&](TimeRushManager& m) {
        m.mission = board.mission;
    });
    scene.pauseDialog->gameManager = manager;
    scene.gameOverDialog->gameOverReason = [](const BaseGameManager::OnGameOverEventArgs&) {
        return std::string(GameOverUI::BOARD_OVERFLOWED);
    };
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
    scene.hudCanvas->AddComponentWith<TimeRushUI>([&](TimeRushUI& ui) { WireHud(ui, hud, scene.pauseDialog); });
    hud.progress->gameObject()->AddComponentWith<StageProgressUI>([&](StageProgressUI& p) {
        p.progressImage = hud.progress;
        p.timeRushManager = manager;
    });
    BuildStageBanner(scene.bannerLayer);

    // A full growth row is pushed before any tap, so it takes no tap either.
    auto* grid = board.levelGrid;
    auto* propsManager = scene.propsActionManager;
    BoardHover* hover = AddBoardHover(
        *grid,
        [ai, grid, propsManager] {
            return ai->state == TimeRushActionAI::State::WaitingForUser && !grid->IsGrowupGridFull() &&
                   !propsManager->HasSelectAction();
        },
        [](int count) { return TimeRushManager::GetPropsScore(count); });
    hover->propGemsFire = true;

    GameObject::Create("TimeRushState")->AddComponentWith<TimeRushStateDump>([&](TimeRushStateDump& d) {
        d.manager = manager;
        d.actionAI = ai;
        d.growupAI = growup;
    });
}

}  // namespace Corvane
