#include "gem/AIEventManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "classic/GlimmerRepository.h"
#include "classic/PraiseSpawnerManager.h"
#include "content/ArtKit.h"
#include "content/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "props/PropsActionManager.h"
#include "scenes/ClassicSceneParts.h"
#include "scenes/GemModeScene.h"
#include "scenes/PropsBuilder.h"
#include "shell/PauseDialogUI.h"
#include "scenes/SceneBuilders.h"
#include "scenes/Widgets.h"
#include "scenes/ReplayWatch.h"
#include "classic/DailyBoard.h"
#include "shell/Replays.h"
#include "shell/BoardHover.h"
#include "shell/GlimmerUI.h"
#include "shell/ScaleUp.h"

namespace Corvane {

namespace {

using namespace Engine;
using namespace Widgets;

constexpr const char* kPage = "classic";
const Color kClassicCream = Color::Hex(0xFFF3C4);
const Color kClassicLavender = Color::Hex(0xB9B3E6);

// Where the board sits and how big the view is: ten columns and a slim frame fill the width (34
// pixels a cell on the 375 x 812 design screen); the frame's top sits 22 pixels under the HUD,
// leaving room under the board for the prop-button row and the hint.
GemBoardLayout ClassicLayout() {
    GemBoardLayout layout;
    layout.yOffset = 6;
    layout.framePadding = 0.42f;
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

Hud BuildHud(GameObject* canvas) {
    Hud hud;
    hud.canvas = canvas;
    auto* bar = Box(hud.canvas, "TopBar", {0.5f, 1}, {0, -80}, {359, 140});
    Picture(bar, "panel", true);
    // Every number shrinks to its box rather than run into its neighbour: the boxes of the top
    // row (pause, stage, best) and of the score and the stage-clear mark do not overlap.
    auto fit = [](UI::Text* text) {
        text->bestFit = true;
        text->minFontSize = 8;
        return text;
    };
    hud.pause = RoundButton(bar, "PauseButton", "icon_pause", "purple", {0, 1}, {38, -36}, 52);
    hud.stage = fit(Label(Box(bar, "StageText", {0.5f, 1}, {0, -28}, {132, 30}), "StageLabel", "STAGE 1", 20, Color::White()));
    hud.best = fit(Label(Box(bar, "BestText", {1, 1}, {-60, -28}, {96, 26}), "BestLabel", "BEST 0", 15, kClassicLavender));
    hud.score = fit(Label(Box(bar, "ScoreText", {0.5f, 0.5f}, {0, -4}, {196, 56}), "ScoreLabel", "0", 46, kClassicCream));
    hud.target = fit(Label(Box(bar, "TargetText", {0.5f, 0}, {0, 22}, {236, 26}), "TargetLabel", GlimmerUI::TargetText(0), 17,
                           Color::White()));
    hud.stageClear = Box(bar, "StageClearImage", {1, 0.5f}, {-40, -4}, {56, 56});
    Picture(hud.stageClear, "stage_clear");
    hud.stageClear->AddComponent<ScaleUp>();
    return hud;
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

    // The moment the target is reached: a banner of its own over the board, below the praise.
    auto* clear = Box(canvas, "StageClearBanner", {0.5f, 0.5f}, {0, -30}, {300, 84});
    Picture(clear, "panel_header", true);
    clear->AddComponent<ScaleUp>();
    Picture(Box(clear, "StageClearBadge", {0, 0.5f}, {42, 2}, {64, 64}), "stage_clear");
    auto* clearLabel = Label(Box(clear, "StageClearText", {0.5f, 0.5f}, {30, 0}, {210, 60}), "StageClearLabel", "STAGE CLEAR!",
                             28, Color::Hex(0x5A2A00));
    clearLabel->shadow = false;
    clearLabel->bestFit = true;
    clear->AddComponent<StageClearUI>();
}

// The floating "+points" over the board: rises and fades.
GameObject* MakeScoreText(Transform* parent) {
    auto* o = GameObject::Create("ScoreText", parent);
    auto* mesh = o->AddComponent<TextMesh>();
    mesh->fontSize = 3.4f;
    mesh->color = kClassicCream;
    mesh->sortingOrder = 40;
    o->AddComponentWith<ScoreText>([&](ScoreText& s) { s.scoreText = mesh; });
    o->AddComponentWith<FloatUpAndFade>([&](FloatUpAndFade& f) { f.label = mesh; });
    return o;
}

// The end-of-level bonus: "+115" over "Bonus 23 × 5", kept long enough to be read.
GameObject* MakeBonusText(Transform* parent) {
    GameObject* o = MakeScoreText(parent);
    auto* mesh = o->GetComponent<TextMesh>();
    mesh->fontSize = 3.0f;
    mesh->color = Color::Hex(0xFFC556);
    mesh->sortingOrder = 41;
    o->GetComponent<ScoreText>()->animationTimeMax = 1.6f;
    auto* drift = o->GetComponent<FloatUpAndFade>();
    drift->lifetime = 1.6f;
    drift->rise = 5;
    // The last gems are often gold stars: the gold words get a dark plate of their own.
    auto* plateObject = GameObject::Create("BonusPlate", &o->transform);
    auto* plate = plateObject->AddComponent<SpriteRenderer>();
    plate->sprite = ArtKit::Get("panel_toast");
    plate->sortingOrder = 40;
    o->AddComponentWith<TextPlate>([&](TextPlate& t) {
        t.label = mesh;
        t.plate = plate;
    });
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

// The classic game, or the daily board: the same rules, with the day's seed, its own progress and
// best score, and no props (every player meets the same boards).
static void BuildClassicScene(bool daily) {
    GemModeSpec mode;
    mode.page = daily ? "daily" : kPage;
    mode.layout = ClassicLayout();
    const bool watching = ReplayPlayer::pending.has_value();
    // A new day starts its attempt (and the daily progress over) before the board is made.
    const bool scored = daily && !watching && DailyBoard::Begin();
    GlimmerRepository& progress = daily ? GlimmerRepository::Daily() : GlimmerRepository::Instance();
    auto scene = BuildGemModeScene(mode, [&mode, &progress, daily] {
        GemBoard board = CreateGemBoard(mode.layout);
        // The hand-made boards are the same every day: the day's boards are all drawn from its seed.
        if (daily) board.mission->levelSOArray.clear();
        board.mission->Load(progress.GetLevel());
        return board;
    });
    if (!scene.ok) return;

    auto* aiObject = GameObject::Create("GlimmerActionAI");
    auto* ai = aiObject->AddComponentWith<GlimmerActionAI>([&](GlimmerActionAI& a) {
        a.levelGrid = scene.board.levelGrid;
        a.propsActionManager = scene.propsActionManager;
        a.userInput = scene.userInput;
    });
    auto* manager = GameObject::Create("GlimmerManager")->AddComponentWith<GlimmerManager>([&](GlimmerManager& m) {
        m.mission = scene.board.mission;
        m.repository = &progress;
        if (daily) m.seedForNewGames = DailyBoard::Seed(DailyBoard::Today());
    });
    scene.pauseDialog->gameManager = manager;
    // A classic level ends only when no group is left; it is lost when the target was missed.
    scene.gameOverDialog->gameOverReason = [manager](const BaseGameManager::OnGameOverEventArgs& e) {
        return GameOverUI::NoGroupLeft(manager->GetTargetScore() - e.score);
    };
    GemModeProps props;
    if (!daily)
        props = BuildGemModeProps(scene, scene.board, scene.board.mission->GetWidth(), scene.board.mission->GetHeight(),
                                  {.glimmerManager = manager});

    const std::string dailyHint = scored || watching ? "Daily board of " + DailyBoard::DateText(watching ? ReplayPlayer::pending->day : DailyBoard::Today()) + " \u00B7 no props"
                                                     : std::string("Practice \u00B7 today's score is already in");
    // The hint sits under the prop-button row, clear of the toast above it.
    AddPropsHintLine(scene, -300, daily ? dailyHint : "Tap two or more touching gems of a kind");
    Hud hud = BuildHud(scene.hudCanvas);
    BuildBanners(scene.bannerLayer);
    hud.canvas->AddComponentWith<GlimmerUI>([&](GlimmerUI& ui) {
        WireHud(ui, hud, scene.pauseDialog);
        ui.targetScoreText = hud.target;
    });

    GameObject::Create("PraiseSpawnerManager")->AddComponentWith<PraiseSpawnerManager>([&](PraiseSpawnerManager& p) {
        p.scoreTextTemplate = MakeScoreText;
        p.bonusTextTemplate = MakeBonusText;
        p.praiseUITemplate = [](Transform* parent) {
            GameObject* o = MakePraise(parent);
            o->AddComponent<PraiseSizer>();
            return o;
        };
        p.priaseSOArray = AssetDatabase::Instance().PraiseTiers();
        p.glimmerAIObject = aiObject;
        p.scoreTextUIRect = hud.score->GetComponent<RectTransform>();
        // One canvas unit in world units: the praise sits below the HUD's score label.
        p.priaseTextOffset = -86 * scene.canvasUnit;
    });

    AddBoardHover(
        *scene.board.levelGrid, [ai] { return ai->state == GlimmerActionAI::State::WaitingForUser; },
        [](int count) { return GlimmerManager::GetMatchingScore(count); }, scene.propsActionManager, scene.boardCursor);

    GameObject::Create("ClassicState")->AddComponentWith<GlimmerStateDump>([&](GlimmerStateDump& d) {
        d.manager = manager;
        d.actionAI = ai;
    });
    // The recorder hears a game over before the daily attempt sandboxes what follows it.
    AddReplayParts(scene, daily ? Replay::Mode::Daily : Replay::Mode::Classic, manager, *scene.board.levelGrid, props.palette);
    if (daily)
        GameObject::Create("DailyAttempt")->AddComponentWith<DailyAttempt>([&](DailyAttempt& d) {
            d.gameManager = manager;
            d.scored = scored;
            d.watching = watching;
        });
}

void BuildGlimmerGameScene() { BuildClassicScene(false); }
void BuildDailyGameScene() { BuildClassicScene(true); }

}  // namespace Corvane
