#include "classic/AIEventManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "classic/GlimmerRepository.h"
#include "classic/PraiseSpawnerManager.h"
#include "content/ArtKit.h"
#include "content/AssetDatabase.h"
#include "content/SoundKit.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"
#include "props/PropsActionManager.h"
#include "scenes/ClassicSceneParts.h"
#include "scenes/ClassicWidgets.h"
#include "scenes/GemBoardBuilder.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ServiceFacades.h"
#include "services/UserInput.h"
#include "shell/AutoResolutionCamera.h"
#include "shell/GlimmerUI.h"
#include "shell/PauseDialogUI.h"
#include "shell/ScaleUp.h"
#include "shell/Toast.h"

namespace Corvane {

namespace {

using namespace Engine;
using namespace ClassicWidgets;

constexpr const char* kPage = "classic";
const Color kCream = Color::Hex(0xFFF3C4);
const Color kLavender = Color::Hex(0xB9B3E6);

// Where the board sits and how big the view is: ten columns fill the width, the board's centre
// a little below the middle, leaving the top for the HUD and the bottom for the prop buttons.
GemBoardLayout ClassicLayout() {
    GemBoardLayout layout;
    layout.yOffset = -2;
    layout.framePadding = 0.85f;
    return layout;
}

struct Hud {
    GameObject* canvas = nullptr;
    UI::Text* score = nullptr;
    UI::Text* target = nullptr;
    UI::Text* stage = nullptr;
    UI::Text* best = nullptr;
    GameObject* stageClear = nullptr;
    UI::Button* pause = nullptr;
};

Hud BuildHud() {
    Hud hud;
    hud.canvas = GameObject::Create("HUDCanvas");
    hud.canvas->AddComponent<Canvas>()->sortingOrder = 0;
    auto* bar = Box(hud.canvas, "TopBar", {0.5f, 1}, {0, -80}, {359, 140});
    Picture(bar, "panel", true);
    hud.pause = RoundButton(bar, "PauseButton", "icon_pause", "purple", {0, 1}, {38, -36}, 52);
    hud.stage = Label(Box(bar, "StageText", {0.5f, 1}, {0, -28}, {170, 30}), "StageLabel", "STAGE 1", 20, Color::White());
    hud.best = Label(Box(bar, "BestText", {1, 1}, {-66, -36}, {112, 26}), "BestLabel", "BEST 0", 15, kLavender);
    hud.score = Label(Box(bar, "ScoreText", {0.5f, 0.5f}, {0, -4}, {240, 56}), "ScoreLabel", "0", 46, kCream);
    hud.target = Label(Box(bar, "TargetText", {0.5f, 0}, {0, 22}, {260, 26}), "TargetLabel", GlimmerUI::TargetText(0), 17,
                       Color::White());
    hud.stageClear = Box(bar, "StageClearImage", {1, 0.5f}, {-56, -10}, {78, 78});
    Picture(hud.stageClear, "stage_clear");
    hud.stageClear->AddComponent<ScaleUp>();
    auto* hint = Box(hud.canvas, "Hint", {0.5f, 0}, {0, 96}, {340, 24});
    Label(hint, "HintLabel", "Tap two or more touching gems of a kind", 15, kLavender, TextAnchor::MiddleCenter, false)->color.a = 0.8f;
    return hud;
}

PauseDialogUI* BuildPauseDialog(GameObject* canvas, BaseGameManager* manager) {
    auto* root = GameObject::Create("PauseDialog", &canvas->transform);
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<UI::ModalPanel>();
    auto* backdrop = GameObject::Create("PauseBackdrop", &root->transform);
    backdrop->AddComponent<RectTransform>()->Stretch();
    backdrop->AddComponent<UI::Image>()->color = {0.02f, 0.02f, 0.08f, 0.65f};
    auto* backdropButton = backdrop->AddComponent<UI::Button>();
    backdropButton->pressedScale = 1;
    auto* panel = Box(root, "PausePanel", {0.5f, 0.5f}, {0, 10}, {300, 380});
    Picture(panel, "panel", true)->raycastTarget = true;
    panel->AddComponent<ScaleUp>();
    Label(Box(panel, "PauseTitle", {0.5f, 1}, {0, -52}, {240, 44}), "PauseTitleLabel", "PAUSED", 34, kCream);
    auto* close = RoundButton(panel, "PauseCloseButton", "icon_close", "grey", {1, 1}, {-26, -26}, 46);
    auto* resume = WideButton(panel, "PauseResumeButton", "Resume", "green", {0.5f, 0.5f}, {0, 40}, {224, 62});
    auto* newGame = WideButton(panel, "PauseNewGameButton", "New Game", "orange", {0.5f, 0.5f}, {0, -36}, {224, 62});
    auto* menu = WideButton(panel, "PauseMainMenuButton", "Main Menu", "blue", {0.5f, 0.5f}, {0, -112}, {224, 62});
    return root->AddComponentWith<PauseDialogUI>([&](PauseDialogUI& d) {
        d.resumeButton = resume;
        d.mainMenuButton = menu;
        d.newGameButton = newGame;
        d.closeButton = close;
        d.backgroundButton = backdropButton;
        d.gameManager = manager;
        d._page = kPage;
    });
}

void BuildGameOverDialog(GameObject* canvas) {
    auto* root = GameObject::Create("GameOverDialog", &canvas->transform);
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<UI::ModalPanel>();
    auto* backdrop = GameObject::Create("GameOverBackdrop", &root->transform);
    backdrop->AddComponent<RectTransform>()->Stretch();
    backdrop->AddComponent<UI::Image>()->color = {0.02f, 0.02f, 0.08f, 0.7f};
    auto* panel = Box(root, "GameOverPanel", {0.5f, 0.5f}, {0, 10}, {310, 470});
    Picture(panel, "panel", true)->raycastTarget = true;
    panel->AddComponent<ScaleUp>();
    auto* title = Label(Box(panel, "GameOverTitle", {0.5f, 1}, {0, -52}, {280, 48}), "GameOverTitleLabel", "GAME OVER", 36,
                        Color::Hex(0xFF8A8A));
    auto* badgeBox = Box(panel, "NewRecordBadge", {0.5f, 1}, {0, -52}, {210, 96});
    auto* badge = Picture(badgeBox, "new_record");
    badge->preserveAspect = true;
    // The badge breathes while it celebrates a new best.
    auto* animator = badgeBox->AddComponent<Animator>();
    AnimationClip rest{"rest", 0.1f, false, {{AnimationClip::Property::Scale, AnimationCurve::Linear(0, 1, 0.1f, 1)}}, {}};
    AnimationClip pulse{"best", 0.9f, true,
                        {{AnimationClip::Property::Scale,
                          AnimationCurve({{0, 1}, {0.45f, 1.09f}, {0.9f, 1}})}},
                        {}};
    animator->AddState("rest", rest);
    animator->AddState("best", pulse);
    animator->AddTransition("rest", "best").WhenBool("best", true);
    animator->AddTransition("best", "rest").WhenBool("best", false);
    animator->SetEnabled(false);
    auto* score = Label(Box(panel, "GameOverScore", {0.5f, 0.5f}, {0, 100}, {260, 70}), "GameOverScoreLabel", "0", 58, kCream);
    auto* best = Label(Box(panel, "GameOverBest", {0.5f, 0.5f}, {0, 48}, {260, 30}), "GameOverBestLabel", "BEST 0", 20, kLavender);
    auto* restart = WideButton(panel, "GameOverRestartButton", "Retry Stage", "green", {0.5f, 0.5f}, {0, -30}, {230, 62});
    auto* newGame = WideButton(panel, "GameOverNewGameButton", "New Game", "orange", {0.5f, 0.5f}, {0, -102}, {230, 62});
    auto* menu = WideButton(panel, "GameOverMainMenuButton", "Main Menu", "blue", {0.5f, 0.5f}, {0, -174}, {230, 62});
    root->AddComponentWith<GameOverUI>([&](GameOverUI& d) {
        d.restartButton = restart;
        d.newGameButton = newGame;
        d.mainMenuButton = menu;
        d.scoreText = score;
        d.bestScoreText = best;
        d.gameOverText = title;
        d.newRecordImage = badge;
        d.animator = animator;
        d.hasAd = true;
        d._page = kPage;
    });
}

void BuildBanners(GameObject* canvas) {
    auto* mission = Box(canvas, "MissionBanner", {0.5f, 0.5f}, {0, 40}, {318, 176});
    Picture(mission, "panel", true);
    mission->AddComponent<ScaleUp>();
    auto* stage = Label(Box(mission, "MissionStage", {0.5f, 0.5f}, {0, 26}, {290, 64}), "MissionStageLabel", "STAGE 1", 50, Color::White());
    auto* target = Label(Box(mission, "MissionTarget", {0.5f, 0.5f}, {0, -40}, {290, 32}), "MissionTargetLabel", "TARGET 0", 24,
                         Color::Hex(0xFFC556));
    mission->AddComponentWith<MissonTargetUI>([&](MissonTargetUI& m) {
        m.stageText = stage;
        m.targetScoreText = target;
        m.randomColorArray = {Color::Hex(0xFF5E6C), Color::Hex(0xFFC556), Color::Hex(0x5BE37D),
                              Color::Hex(0x4FB4FF), Color::Hex(0xB57BFF), Color::Hex(0xFF8A3D)};
    });

    auto* levelUp = Box(canvas, "LevelUpBanner", {0.5f, 0.5f}, {0, 170}, {300, 74});
    Picture(levelUp, "panel_header", true);
    levelUp->AddComponent<ScaleUp>();
    Label(levelUp, "LevelUpLabel", "LEVEL UP!", 32, Color::Hex(0x5A2A00))->shadow = false;
    levelUp->AddComponentWith<LevelupUI>([](LevelupUI& l) { l.showTimeMax = 1; });
}

void BuildToast(GameObject* canvas) {
    auto* box = Box(canvas, "Toast", {0.5f, 0}, {0, 150}, {330, 58});
    Picture(box, "panel_toast", true);
    auto* text = Label(box, "ToastLabel", "", 17, Color::White());
    text->wrap = true;
    box->AddComponentWith<Toast>([&](Toast& t) { t.toastText = text; });
}

// The floating "+points" over the board: rises and fades.
GameObject* MakeScoreText(Transform* parent) {
    auto* o = GameObject::Create("ScoreText", parent);
    auto* mesh = o->AddComponent<TextMesh>();
    mesh->fontSize = 3.4f;
    mesh->color = kCream;
    mesh->sortingOrder = 40;
    o->AddComponentWith<ScoreText>([&](ScoreText& s) { s.scoreText = mesh; });
    o->AddComponentWith<FloatUpAndFade>([&](FloatUpAndFade& f) { f.label = mesh; });
    return o;
}

// The praise picture: pops in under the score display.
GameObject* MakePraise(Transform* parent) {
    auto* o = GameObject::Create("Praise", parent);
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sortingOrder = 35;
    o->AddComponentWith<PraiseUI>([&](PraiseUI& p) { p.spriteRenderer = sprite; });
    o->AddComponent<ScaleUp>();
    return o;
}

// Sizes the praise picture to a fixed width once its sprite is known.
class PraiseSizer : public Component {
public:
    float width = 26;
    void Update() override {
        auto* sprite = GetComponent<SpriteRenderer>();
        if (!sprite || !sprite->sprite || sprite->sprite->worldSize.x <= 0) return;
        Vector2 natural = sprite->sprite->worldSize;
        sprite->size = {width, width * natural.y / natural.x};
    }
};

}  // namespace

void BuildGlimmerGameScene() {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform.localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<Camera>();

    if (auto error = AssetDatabase::EnsureLoaded()) {
        Log::Error(*error);
        return;
    }
    // The hub comes first: every other gem-mode component looks it up on create.
    GameObject::Create("AIEventManager")->AddComponent<AIEventManager>();

    GemBoard board = CreateGemBoard(ClassicLayout());
    board.mission->Load(GlimmerRepository::Instance().GetLevel());
    const int width = board.mission->GetWidth();
    AddGemBoardBackdrop(board, width, board.mission->GetHeight());
    FitCameraToBoardWidth(*camera, std::max(width, 10), board.layout.cellSize,
                          board.layout.framePadding * board.layout.cellSize + 0.5f);

    auto* background = GameObject::Create("Background");
    auto* backgroundSprite = background->AddComponent<SpriteRenderer>();
    backgroundSprite->sprite = ArtKit::Get("background");
    backgroundSprite->size = {camera->orthographicSize * 2, camera->orthographicSize * 2};
    backgroundSprite->sortingOrder = -10;
    cameraObject->AddComponentWith<AutoResolutionCamera>([&](AutoResolutionCamera& fit) { fit.background = backgroundSprite; });

    auto* userInput = GameObject::Create("UserInput")->AddComponent<UserInput>();
    auto* props = GameObject::Create("PropsActionManager")->AddComponent<PropsActionManager>();
    auto* aiObject = GameObject::Create("GlimmerActionAI");
    auto* ai = aiObject->AddComponentWith<GlimmerActionAI>([&](GlimmerActionAI& a) {
        a.levelGrid = board.levelGrid;
        a.propsActionManager = props;
        a.userInput = userInput;
    });
    auto* manager = GameObject::Create("GlimmerManager")->AddComponentWith<GlimmerManager>([&](GlimmerManager& m) {
        m.mission = board.mission;
    });
    auto* services = GameObject::Create("Services");
    AddAdsFacade(services);
    AddAnalyticsStarter(services);

    Hud hud = BuildHud();
    auto* dialogs = GameObject::Create("DialogCanvas");
    dialogs->AddComponent<Canvas>()->sortingOrder = 20;
    BuildBanners(dialogs);
    PauseDialogUI* pause = BuildPauseDialog(dialogs, manager);
    BuildGameOverDialog(dialogs);
    BuildToast(dialogs);
    hud.canvas->AddComponentWith<GlimmerUI>([&](GlimmerUI& ui) {
        ui.scoreText = hud.score;
        ui.targetScoreText = hud.target;
        ui.targetStageText = hud.stage;
        ui.stageClearImage = hud.stageClear;
        ui.bestScoreText = hud.best;
        ui.pauseButton = hud.pause;
        ui.pauseDialogUI = pause;
    });

    // One canvas unit in world units, to place the praise below the HUD's score label.
    const float unit = camera->orthographicSize * 2 / 812.f;
    GameObject::Create("PraiseSpawnerManager")->AddComponentWith<PraiseSpawnerManager>([&](PraiseSpawnerManager& p) {
        p.scoreTextTemplate = MakeScoreText;
        p.praiseUITemplate = [](Transform* parent) {
            GameObject* o = MakePraise(parent);
            o->AddComponent<PraiseSizer>();
            return o;
        };
        p.priaseSOArray = AssetDatabase::Instance().PriaseTiers();
        p.glimmerAIObject = aiObject;
        p.scoreTextUIRect = hud.score->GetComponent<RectTransform>();
        p.priaseTextOffset = -86 * unit;
    });

    auto* audio = GameObject::Create("ClassicSounds");
    audio->AddComponent<ClassicSounds>();
    auto* music = audio->AddComponent<AudioSource>();
    music->clip = SoundKit::Get("music");
    music->loop = true;
    music->volume = 0.45f;
    music->outputAudioMixerGroup = AudioGroup::Music;
    music->playOnAwake = true;

    GameObject::Create("ClassicState")->AddComponentWith<GlimmerStateDump>([&](GlimmerStateDump& d) {
        d.manager = manager;
        d.actionAI = ai;
    });
}

}  // namespace Corvane
