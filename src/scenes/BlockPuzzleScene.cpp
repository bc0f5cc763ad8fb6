#include "block/BackgroundManager.h"
#include "block/BlockKeyboard.h"
#include "block/BlockStateWriter.h"
#include "block/DiffcultyController.h"
#include "block/Effects.h"
#include "block/GameManager.h"
#include "block/InputController.h"
#include "block/MenuManager.h"
#include "block/PauseMenu.h"
#include "content/ArtKit.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "scenes/BlockSounds.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ServiceFacades.h"
#include "shell/KeyboardFocus.h"
#include "scenes/Widgets.h"
#include "shell/AutoResolutionCamera.h"
#include "shell/Loader.h"

namespace Corvane {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

// World layout: the camera shows 16.24 units of height (50 window pixels a unit at 812 px).
constexpr float kOrthographicSize = 8.12f;
constexpr float kCellSize = 0.70f;
constexpr float kCellGap = 0.06f;
constexpr float kBoardY = 1.2f;
constexpr float kTrayY = -4.4f;
constexpr float kTrayScale = 0.5f;
constexpr float kSlotSpacing = 2.4f;
// The held piece rides this far above the finger, so the finger never hides it.
constexpr float kTouchOffsetY = 2.2f;
// The last move and its line clear stay in view this long before the end panel covers them.
constexpr float kEndPanelDelay = 0.9f;

// Empty cells use the piece cell drawn dark, so a filled cell looks exactly like the piece that
// filled it and the half-transparent preview shows the piece's own colour.
const Color kEmptyCell = Color::Hex(0x2A2550);
const Color kLabel = Color::Hex(0xF4F1E8);
const Color kSubtle = Color::Hex(0xB4AEDD);
const Color kGold = Color::Hex(0xFFD34E);
const Color kDim{0.02f, 0.03f, 0.08f, 0.72f};

Engine::UI::Text* BlockLabel(GameObject* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                        float fontSize, Color colour, const std::string& text) {
    return Engine::UI::AddText(Engine::UI::Element(parent, name, anchor, position, size), text,
                               Widgets::Lettering(fontSize, colour));
}

GameObject* MakeEffect() {
    auto* root = BuildLineClearEffect(ArtKit::Get("block_line"), ArtKit::Get("block_glow"),
                                      8 * (kCellSize + kCellGap), kCellSize * 1.1f);
    auto* controller = root->GetComponent<EffectController>();
    auto* sparks = GameObject::Create("particles", &controller->effect->transform);
    auto* ps = sparks->AddComponent<Engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->stopAction = Engine::ParticleSystem::StopAction::None;
    ps->sprite = ArtKit::Get("particle_dot");
    ps->burstCount = 22;
    ps->gravity = 3;
    ps->sortingOrder = 22;
    controller->Particles = ps;
    return root;
}

}  // namespace

void BuildBlockPuzzleScene() {
    auto* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographicSize = kOrthographicSize;
    camera->backgroundColor = Color::Hex(0x10142A);
    cameraObject->AddComponent<AutoResolutionCamera>();
    AddKeyboardFocus();

    // Board: frame behind, 8 × 8 cell sprites in front.
    auto* boardObject = GameObject::Create("Board");
    boardObject->transform.localPosition = {0, kBoardY, 0};
    auto* frame = GameObject::Create("BoardFrame", &boardObject->transform);
    auto* frameRenderer = frame->AddComponent<Engine::SpriteRenderer>();
    frameRenderer->sprite = ArtKit::Get("board_frame");
    // The board scales the frame to the grid plus a gap and a half on each side; a little more
    // room lets the frame's rounded rim show around the outer cells, with the rim slim enough
    // that the corner cells sit in the well.
    constexpr float kFrameGrow = 1.185f;
    const float frameScale = kCellGap * 11 + kCellSize * 8;
    const float margin = (kFrameGrow * frameScale - (kCellSize * 8 + kCellGap * 7)) / 2;
    frameRenderer->size = {kFrameGrow, kFrameGrow};
    frameRenderer->borderScale = Widgets::BoardFrameBorderScale(*frameRenderer->sprite, margin, frameScale);
    frameRenderer->sortingOrder = -1;
    // The cells' layout leaves half a gap more at the right and the bottom; the frame follows it.
    frame->transform.localPosition = {-kCellGap / 2, kCellGap / 2, 0};
    auto* board = boardObject->AddComponent<BackgroundManager>();
    board->gridBlockSize = kCellSize;
    board->gridSpacing = kCellGap;
    board->backgroundObj = frame;
    board->gridBlockTemplate = Engine::Prefab{[] {
        auto* cell = GameObject::Create("Cell");
        auto* r = cell->AddComponent<Engine::SpriteRenderer>();
        r->sprite = ArtKit::Get("block_cell");
        r->size = {kCellSize, kCellSize};
        r->color = kEmptyCell;
        return cell;
    }};

    auto* trayObject = GameObject::Create("Tray");
    trayObject->transform.localPosition = {0, kTrayY, 0};

    auto* managerObject = GameObject::Create("GameManager");
    managerObject->AddComponent<InputController>();
    managerObject->AddComponent<ObjectPoolUtils>();
    managerObject->AddComponent<DiffcultyController>();
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->backgroundManager = board;
    manager->bottomArea = trayObject;
    manager->touchOffsetY = kTouchOffsetY;
    manager->subBlockSize = kCellSize;
    manager->subBlockSpacing = kCellGap;
    manager->initialBlockSize = kTrayScale;
    manager->horizontalSpacing = kSlotSpacing;
    manager->hitAreaSize = 2.6f;  // three cells across, so small pieces are easy to pick up
    manager->subBlockTemplate = Engine::Prefab{[] {
        auto* sub = GameObject::Create("SubBlock");
        auto* r = sub->AddComponent<Engine::SpriteRenderer>();
        r->sprite = ArtKit::Get("block_cell");
        r->size = {kCellSize, kCellSize};
        r->sortingOrder = 10;
        return sub;
    }};
    manager->effectTemplate = Engine::Prefab{MakeEffect};
    managerObject->AddComponent<BlockStateWriter>();

    // Keyboard play: 1 / 2 / 3, the arrows, Return and Escape; the marker rides over the piece.
    auto* markerObject = GameObject::Create("PickedMarker", &boardObject->transform);
    auto* marker = markerObject->AddComponent<Engine::SpriteRenderer>();
    marker->sprite = ArtKit::Get("focus_ring");
    marker->sortingOrder = 12;
    // The ring is an interface picture, sized in canvas units: its rim is scaled to 0.3 world units.
    if (const Engine::Sprite* ring = marker->sprite.get(); ring && ring->image && ring->border[0] > 0)
        marker->borderScale = 0.3f * static_cast<float>(ring->image->width) / (ring->border[0] * ring->worldSize.x);
    marker->SetEnabled(false);
    managerObject->AddComponentWith<BlockKeyboard>([&](BlockKeyboard& k) {
        k.gameManager = manager;
        k.inputController = managerObject->GetComponent<InputController>();
        k.marker = marker;
        k.buttonFocused = [] { return KeyboardFocus::Current && KeyboardFocus::Current->Focused(); };
        k.releaseFocus = [] {
            if (KeyboardFocus::Current) KeyboardFocus::Current->Clear();
        };
    });

    // Music and sounds through the same audio manager and switches as the gem modes.
    auto* audio = GameObject::Create("Audio");
    AudioManager* audioManager = AddAudioManager(audio);
    audio->AddComponentWith<BlockSounds>([&](BlockSounds& b) { b.audioManager = audioManager; });

    // Interface: score on top, best score beside it, the end-of-game panel over everything.
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::Canvas>()->sortingOrder = 10;
    auto* hud = Engine::UI::Element(canvasObject, "Hud", {0.5f, 1}, {0, -24}, {375, 140});
    BlockLabel(hud, "ScoreCaption", {0.5f, 0.5f}, {0, 30}, {200, 24}, 15, kSubtle, "SCORE");
    manager->scoreText = BlockLabel(hud, "ScoreText", {0.5f, 0.5f}, {0, -8}, {240, 56}, 44, kLabel, "0");
    auto* bestIcon = Engine::UI::Element(hud, "BestIcon", {0, 0.5f}, {34, 30}, {24, 24});
    Widgets::Picture(bestIcon, "icon_star")->color = kGold;
    auto* best = BlockLabel(hud, "BestScoreText", {0, 0.5f}, {80, 30}, {90, 26}, 20, kGold, "0");
    best->alignment = Engine::TextAnchor::MiddleLeft;
    best->gameObject()->AddComponent<BestScore>()->text = best;
    auto* pauseButton = Widgets::RoundButton(hud, "PauseButton", "icon_pause", "purple", {1, 0.5f}, {-40, 30}, 48);

    // The pause: resume, start again (after a question) or back to the menu, and the switches.
    Widgets::DialogLook pauseLook{"PauseDialog", "PauseBackdrop", "PausePanel", {300, 460}};
    pauseLook.dim = kDim;
    Widgets::Dialog pauseDialog = Widgets::BuildDialog(canvasObject, pauseLook);
    Widgets::DialogTitle(pauseDialog.panel, "PauseTitle", "PAUSED", {240, 44}, 34, kLabel);
    auto pauseButtons = Widgets::ButtonColumn(pauseDialog.panel,
                                              {{"PauseResumeButton", "Resume", "green"},
                                               {"PauseRestartButton", "Restart", "orange"},
                                               {"PauseMainMenuButton", "Main Menu", "blue"}},
                                              40, 76, {224, 62});
    Widgets::PauseSwitches(pauseDialog.panel, 54);
    pauseDialog.modal->defaultButton = pauseButtons[0];
    Widgets::PauseQuestion question =
        Widgets::BuildPauseQuestion(pauseDialog.root, "Start over?", "This game's score will be lost.", "Start Over");
    GameObject::Create("PauseMenu")->AddComponentWith<PauseMenu>([&](PauseMenu& p) {
        p.pausePanel = pauseDialog.root;
        p.gameManager = manager;
        p.pauseButton = pauseButton;
        p.resumeButton = pauseButtons[0];
        p.restartButton = pauseButtons[1];
        p.mainMenuButton = pauseButtons[2];
        p.confirmPanel = question.root;
        p.confirmButton = question.confirm;
        p.cancelButton = question.cancel;
        p.toMainMenu = [] { Loader::Load(Loader::Scene::MainMenuScene); };
    });

    // The end panel leaves the board and the tray in view, so the player sees why no piece fits:
    // the result takes the score's place at the top, the buttons the free space under the tray.
    Widgets::DialogLook look{"GameOverPanel", "Backdrop", "Card", {359, 150}};
    look.panelPosition = {0, 812.f / 2 - 16 - 75};
    look.dim = {0.02f, 0.03f, 0.08f, 0.2f};
    Widgets::Dialog dialog = Widgets::BuildDialog(canvasObject, look);
    auto* card = dialog.panel;
    // Anchored to the card's top edge: each y is the distance of the label's top from it.
    BlockLabel(card, "Title", {0.5f, 1}, {0, -14}, {300, 36}, 28, kLabel, "GAME OVER");
    auto* menu = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
    menu->reason = BlockLabel(card, "PanelReason", {0.5f, 1}, {0, -48}, {300, 22}, 17, Color::Hex(0xFFF3C4), "");
    menu->reason->fontStyle = Engine::FontStyle::Normal;
    menu->reason->wrap = false;
    menu->reason->bestFit = true;
    BlockLabel(card, "ScoreCaption", {0.5f, 1}, {-80, -76}, {150, 20}, 14, kSubtle, "SCORE");
    menu->menuPanel = dialog.root;
    menu->gameManager = manager;
    menu->showDelay = kEndPanelDelay;
    menu->score = BlockLabel(card, "PanelScore", {0.5f, 1}, {-80, -96}, {150, 40}, 34, kLabel, "0");
    BlockLabel(card, "BestCaption", {0.5f, 1}, {80, -76}, {150, 20}, 14, kSubtle, "BEST");
    menu->bestScore = BlockLabel(card, "PanelBest", {0.5f, 1}, {80, -96}, {150, 40}, 30, kGold, "0");
    auto* buttons = Widgets::Box(dialog.root, "GameOverButtons", {0.5f, 0}, {0, 70}, {359, 70});
    auto* restart = Widgets::WideButton(buttons, "RestartButton", "Play again", "green", {0.5f, 0.5f}, {-90, 0}, {172, 56});
    restart->AddListener([menu] { menu->OnRestartGameClick(); });
    dialog.modal->defaultButton = restart;
    auto* toMenu = Widgets::WideButton(buttons, "GameOverMainMenuButton", "Main Menu", "blue", {0.5f, 0.5f}, {90, 0}, {172, 56});
    toMenu->AddListener([] { Loader::Load(Loader::Scene::MainMenuScene); });
}

}  // namespace Corvane
