/*
 * Builds the main menu from code: settings and services first, then the camera, a background
 * canvas, the menu canvas with its buttons, a dialog canvas over it, and last the components that
 * run them. Helpers build the widget groups and return what later steps need. Those pointers fix
 * the order: the lock hint and the More Games button must exist before the time-rush button, and
 * the widgets before the controllers and the state dump. Best scores, the stored stage and the
 * daily line are read once, when the scene is built.
 */
#include <string>

#include "block/Repository.h"
#include "gem/AIEventManager.h"
#include "classic/DailyBoard.h"
#include "classic/GlimmerRepository.h"
#include "content/AssetDatabase.h"
#include "platform/core/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/UI.h"
#include "scenes/MainMenuParts.h"
#include "scenes/SceneBuilders.h"
#include "shell/KeyboardFocus.h"
#include "scenes/ServiceFacades.h"
#include "scenes/Widgets.h"
#include "shell/AutoResolutionCamera.h"
#include "shell/GlobalSettings.h"
#include "shell/MainMenuUI.h"
#include "shell/ScaleUp.h"
#include "shell/TimeRushLockUI.h"

namespace Corvane {

namespace {

using namespace Engine;
using namespace Widgets;
using P = AnimationClip::Property;

const Color kMenuCream = Color::Hex(0xFFF3C4);
const Color kMenuLavender = Color::Hex(0xC9C2F0);
const Vector2 kMenuButtonSize{280, 72};
// The mode buttons down the middle, More Games (or the lock hint in its place) last.
constexpr float kClassicY = 40, kTimeRushY = -40, kDailyY = -120, kBlocksY = -200, kMoreGamesY = -280;

// Every press of a menu button is heard (and felt) like the game's other buttons.
void Clicks(UI::Button* button) {
    button->AddListener([] { AIEventManager::OnUIAction.Raise(); });
}

// The clip plays once unless `loop` is passed, as it is for the turning ring of the
// congratulation. Callers give the state and its clip the same name.
AnimationClip MenuClip(const std::string& name, float length, std::vector<AnimationClip::Track> tracks, bool loop = false) {
    return AnimationClip{name, length, loop, std::move(tracks), {}};
}

// A few gems drifting behind the title and the buttons give the menu the game's own look.
void AddDecor(GameObject* canvas) {
    // The kind names both the object and its picture: "red" makes Decor_red with the picture
    // gem_red.
    const struct {
        const char* kind;
        Vector2 at;  // from the top (y < 0) or from the bottom (y > 0)
        float size, angle, period, phase;
    } decor[] = {{"red", {-142, -96}, 54, -12, 11, 0.0f},     {"yellow", {140, -124}, 46, 10, 9, 0.3f},
                 {"blue", {-150, -330}, 40, 8, 13, 0.55f},    {"green", {148, -322}, 50, -8, 10, 0.8f},
                 {"purple", {-152, 150}, 44, 14, 12, 0.15f}, {"cyan", {152, 136}, 40, -10, 8.5f, 0.65f},
                 {"orange", {-84, 64}, 34, 0, 14, 0.4f},      {"pink", {96, 52}, 36, 6, 10.5f, 0.9f}};
    for (auto& d : decor) {
        // The sign of y picks the anchor: -96 hangs the red gem from the top edge and 150 stands
        // the purple one on the bottom edge, so each keeps its distance from its own edge on a
        // taller canvas.
        const bool fromTop = d.at.y < 0;
        auto* g = Box(canvas, std::string("Decor_") + d.kind, {0.5f, fromTop ? 1.f : 0.f}, d.at, {d.size, d.size});
        // The angle has to be in place before the drift starts, because MenuGemDrift takes the
        // object's position and rotation in Start as the rest it swings around.
        g->transform.localRotation = d.angle;
        Picture(g, std::string("gem_") + d.kind)->color = {1, 1, 1, 0.5f};
        g->AddComponentWith<MenuGemDrift>([&](MenuGemDrift& m) {
            m.period = d.period;
            m.phase = d.phase;
        });
    }
}

// The best classic score in a small capsule under the title.
UI::Text* AddBestScore(GameObject* canvas, int best) {
    auto* capsule = Box(canvas, "BestScore", {0.5f, 1}, {0, -286}, {196, 40});
    Picture(capsule, "panel_inset", true);
    Picture(Box(capsule, "BestScoreIcon", {0, 0.5f}, {24, 1}, {24, 24}), "icon_star")->color = Color::Hex(0xFFC556);
    auto* text = Label(Box(capsule, "BestScoreText", {0.5f, 0.5f}, {12, 0}, {150, 30}), "BestScoreLabel",
                       "BEST " + std::to_string(best), 18, kMenuCream);
    // A long score shrinks to the 150-unit box instead of running over the star or the capsule's
    // rim.
    text->bestFit = true;
    return text;
}

// What the time-rush builder hands back: the button for the click sound, the component for the
// lock manager and the state dump, and the progress label for the dump.
struct TimeRushParts {
    UI::Button* button = nullptr;
    TimeRushButtonUI* ui = nullptr;
    UI::Text* progress = nullptr;
};

// The time-rush button: locked it is grey with a padlock; unlocking, the grey and the padlock
// fall away and the button bounces. Its animator has the bool "lock" and the trigger "unlocking".
TimeRushParts BuildTimeRushButton(GameObject* canvas, UI::Button* moreGames, GameObject* lockTips) {
    TimeRushParts parts;
    parts.button = PressButton(canvas, "TimeRushButton", "Time Rush", "orange", {0, kTimeRushY}, kMenuButtonSize, 27);
    GameObject* button = parts.button->gameObject();
    // Child 0 is the caption only until the shade is made the first sibling below, so this line
    // has to stay above that step. The inset of 28 keeps the caption clear of the progress line
    // near the bottom edge.
    button->transform.GetChild(0)->gameObject()->GetComponent<RectTransform>()->Stretch(0, 28, 0, 0);

    auto* shade = UI::Filler(button, "TimeRushLockShade");
    Picture(shade, "button_grey", true);
    shade->transform.SetAsFirstSibling();  // over the face, under the caption
    auto* padlock = Box(button, "TimeRushPadlock", {0, 0.5f}, {34, 4}, {30, 30});
    Picture(padlock, "icon_lock");
    auto* progressBox = Box(button, "TimeRushProgress", {0.5f, 0}, {0, 24}, {200, 22});
    // The label starts empty; TimeRushButtonUI receives it as its scoreText.
    parts.progress = Label(progressBox, "TimeRushProgressLabel", "", 15, kMenuCream);
    parts.progress->bestFit = true;

    auto* animator = button->AddComponent<Animator>();
    // Linear takes a start time and value, then an end time and value. Equal values hold a
    // property steady for the whole clip, here the scale at 1.
    animator->AddState("unlocked", MenuClip("unlocked", 0.1f, {{P::Scale, AnimationCurve::Linear(0, 1, 0.1f, 1)}}));
    // The button stands at x 0, so the shake starts and ends on its place, with swings that shrink
    // from 7 units to 2.
    animator->AddState("locked", MenuClip("locked", 0.36f,
                                      {{P::PositionX, AnimationCurve({{0, 0}, {0.06f, -7}, {0.13f, 6}, {0.2f, -4}, {0.28f, 2}, {0.36f, 0}})}}));
    animator->AddState("unlocking",
                       MenuClip("unlocking", 0.8f, {{P::Scale, AnimationCurve({{0, 1}, {0.3f, 0.92f}, {0.55f, 1.12f}, {0.8f, 1}})}}));
    // With motion reduced the button shows its lock without the shake (and the padlock without its pop).
    animator->AddState("lockedStill", MenuClip("lockedStill", 0.1f, {{P::PositionX, AnimationCurve::Linear(0, 0, 0.1f, 0)}}));
    // The lock bool asks for a locked state and the still bool chooses which one: lock with still
    // gives "lockedStill", lock without still gives "locked". The two sets of conditions exclude
    // each other, so at most one of them matches.
    animator->AddTransition("Any", "lockedStill")
        .WhenBool(TimeRushButtonUI::KEY_ANIM_STATE_LOCK, true)
        .WhenBool(TimeRushButtonUI::KEY_ANIM_STILL, true);
    animator->AddTransition("Any", "locked")
        .WhenBool(TimeRushButtonUI::KEY_ANIM_STATE_LOCK, true)
        .WhenBool(TimeRushButtonUI::KEY_ANIM_STILL, false);
    // Both locked states have the same two ways out: the trigger plays the unlocking clip, while a
    // cleared lock bool leads straight to "unlocked" with no show. A locked state added later
    // needs both transitions as well.
    for (const char* locked : {"locked", "lockedStill"}) {
        animator->AddTransition(locked, "unlocking").WhenTrigger(TimeRushButtonUI::KEY_ANIM_STATE_UNLOCKING);
        animator->AddTransition(locked, "unlocked").WhenBool(TimeRushButtonUI::KEY_ANIM_STATE_LOCK, false);
    }
    // The unlocking clip lasts 0.8 s, longer than the shade's 0.7 s and the padlock's 0.6 s. Both
    // have faded out before this animator moves on and the mirror sends them to "unlocked".
    animator->AddTransition("unlocking", "unlocked").AfterClipEnds();

    // The shade and the padlock have no transitions of their own; the mirror plays their states by
    // name. Each of them therefore needs a state for every name in the button's animator, and a
    // state added there must be added to both.
    auto* shadeAnimator = shade->AddComponent<Animator>();
    shadeAnimator->AddState("unlocked", MenuClip("unlocked", 0.1f, {{P::Alpha, AnimationCurve::Linear(0, 0, 0.1f, 0)}}));
    shadeAnimator->AddState("locked", MenuClip("locked", 0.1f, {{P::Alpha, AnimationCurve::Linear(0, 1, 0.1f, 1)}}));
    shadeAnimator->AddState("lockedStill", MenuClip("lockedStill", 0.1f, {{P::Alpha, AnimationCurve::Linear(0, 1, 0.1f, 1)}}));
    // The grey stays full for 0.3 s while the button draws in to 0.92, then fades as it springs
    // out to 1.12 and settles.
    shadeAnimator->AddState("unlocking", MenuClip("unlocking", 0.7f, {{P::Alpha, AnimationCurve({{0, 1}, {0.3f, 1}, {0.7f, 0}})}}));
    auto* padlockAnimator = padlock->AddComponent<Animator>();
    padlockAnimator->AddState("unlocked", MenuClip("unlocked", 0.1f, {{P::Alpha, AnimationCurve::Linear(0, 0, 0.1f, 0)}}));
    // The padlock drops in from 1.6 times its size, dips to 0.92 and settles at 1 within a quarter
    // of a second.
    padlockAnimator->AddState("locked", MenuClip("locked", 0.25f,
                                             {{P::Alpha, AnimationCurve::Linear(0, 1, 0.25f, 1)},
                                              {P::Scale, AnimationCurve({{0, 1.6f}, {0.18f, 0.92f}, {0.25f, 1}})}}));
    padlockAnimator->AddState("lockedStill", MenuClip("lockedStill", 0.1f,
                                                  {{P::Alpha, AnimationCurve::Linear(0, 1, 0.1f, 1)},
                                                   {P::Scale, AnimationCurve::Linear(0, 1, 0.1f, 1)}}));
    // The padlock rattles from side to side for 0.4 s and swells to 1.3. It stays opaque until
    // 0.35 s, then fades out while shrinking to half its size.
    padlockAnimator->AddState("unlocking", MenuClip("unlocking", 0.6f,
                                                {{P::Rotation, AnimationCurve({{0, 0}, {0.1f, -18}, {0.2f, 16}, {0.3f, -8}, {0.4f, 0}})},
                                                 {P::Scale, AnimationCurve({{0, 1}, {0.3f, 1.3f}, {0.6f, 0.5f}})},
                                                 {P::Alpha, AnimationCurve({{0, 1}, {0.35f, 1}, {0.6f, 0}})}}));
    button->AddComponentWith<AnimatorStateMirror>([&](AnimatorStateMirror& m) {
        m.source = animator;
        m.followers = {shadeAnimator, padlockAnimator};
    });

    // The component gets both the hint and the More Games button because the two share one place
    // on the canvas and only one of them should show at a time.
    parts.ui = button->AddComponentWith<TimeRushButtonUI>([&](TimeRushButtonUI& t) {
        t.scoreText = parts.progress;
        t.lockTips = lockTips;
        t.moreGameButton = moreGames;
        t.animator = animator;
    });
    return parts;
}

// The block puzzle, with its best score under the caption as the time-rush button has its line.
// The daily board: its date and, once played, the day's score and the streak; props are off in it.
UI::Button* BuildDailyButton(GameObject* canvas) {
    // Builds the daily button and its info line. The line is composed once from DailyBoard and is
    // not refreshed while the menu is open.
    auto* button = PressButton(canvas, "DailyButton", "Daily", "teal", {0, kDailyY}, kMenuButtonSize, 27);
    auto* caption = button->gameObject()->transform.GetChild(0)->gameObject()->GetComponent<UI::Text>();
    // The inset of 18 is smaller than the 28 of the other two-line buttons, as the info line here
    // is lower and set in smaller type.
    caption->rectTransform()->Stretch(0, 18, 0, 0);
    std::string line = DailyBoard::FinishedToday() ? "today: " + std::to_string(DailyBoard::LastScore()) + " points"
                                                   : "same board for all, no props";
    // A streak of 1 is left out, so the count appears from the second day. A score of 1200 with a
    // streak of 3 reads "today: 1200 points · 3 days". The streak is added to the unplayed text
    // too, when there is one.
    if (int streak = DailyBoard::Streak(); streak > 1) line += " \u00B7 " + std::to_string(streak) + " days";
    auto* sub = Label(Box(button->gameObject(), "DailyInfo", {0.5f, 0}, {0, 16}, {240, 18}), "DailyInfoLabel", line, 13,
                      Color::Hex(0xDDE6FF), TextAnchor::MiddleCenter, false);
    sub->bestFit = true;
    // The line with a streak is the longest on these buttons, so it may shrink from 13 down to 8
    // to fit its 240 units.
    sub->minFontSize = 8;
    return button;
}

// Builds the block puzzle's button. Its caption inset and second line have the same measures as
// the time-rush button's, so the text of the two lines up.
UI::Button* BuildBlocksButton(GameObject* canvas) {
    auto* button = PressButton(canvas, "BlocksButton", "Blocks", "purple", {0, kBlocksY}, kMenuButtonSize, 27);
    button->gameObject()->transform.GetChild(0)->gameObject()->GetComponent<RectTransform>()->Stretch(0, 28, 0, 0);
    auto* best = Label(Box(button->gameObject(), "BlocksBest", {0.5f, 0}, {0, 24}, {200, 22}), "BlocksBestLabel",
                       "BEST " + std::to_string(Repository::Instance().BestScore()), 15, kMenuCream);
    best->bestFit = true;
    return button;
}

// Shown in the more-games button's place when the locked time-rush button is pressed.
GameObject* BuildLockTips(GameObject* canvas, int unlockScore) {
    // The hint is centred on the same point as the More Games button and is slightly larger, 300
    // by 70 against 280 by 72, so it fills the gap that the hidden button leaves.
    auto* tips = Box(canvas, "TimeRushLockTips", {0.5f, 0.5f}, {0, kMoreGamesY}, {300, 70});
    Picture(tips, "panel_toast", true);
    Picture(Box(tips, "TimeRushLockTipsIcon", {0, 0.5f}, {30, 0}, {28, 28}), "icon_lock");
    auto* text = Label(Box(tips, "TimeRushLockTipsText", {0.5f, 0.5f}, {16, 0}, {236, 56}), "TimeRushLockTipsLabel",
                       "Score " + std::to_string(unlockScore) + " in Classic\nto unlock Time Rush", 16, Color::White(),
                       TextAnchor::MiddleCenter, false);
    text->wrap = true;
    tips->AddComponent<ScaleUp>();
    // The hint is built switched off; the time-rush button's component holds the pointer to it,
    // and the state dump reports whether it is shown.
    tips->SetActive(false);
    return tips;
}

// Builds the choice between going on with the stored classic run and starting a new one. It
// returns the root object, which GamePlayModeUI and the state dump hold; the buttons themselves
// are wired to ContinueDialogUI here.
GameObject* BuildContinueDialog(GameObject* canvas) {
    Dialog d = BuildDialog(canvas, {"ContinueDialog", "ContinueBackdrop", "ContinuePanel", {300, 330}});
    // The backdrop is a button so that a tap beside the panel reaches ContinueDialogUI. A pressed
    // scale of 1 keeps the screen-wide surface from shrinking under the finger.
    auto* backdrop = UI::AddButton(d.backdrop, nullptr);
    backdrop->pressedScale = 1;
    // Clear of the panel's rim on both sides: the title shrinks to its box rather than reach it.
    UI::Text* title = DialogTitle(d.panel, "ContinueTitle", "WELCOME BACK", {236, 44}, 28, kMenuCream);
    title->bestFit = true;
    title->wrap = false;
    const auto& progress = GlimmerRepository::Instance();
    Label(Box(d.panel, "ContinueProgress", {0.5f, 1}, {0, -104}, {260, 30}), "ContinueProgressLabel",
          "Stage " + std::to_string(progress.GetLevel()) + "  ·  Score " + std::to_string(progress.GetScore()), 19, kMenuLavender,
          TextAnchor::MiddleCenter, false)
        ->bestFit = true;
    // The list's order is the order of the returned buttons: index 0 is Continue and index 1 is
    // New Game. The wiring below relies on it, so swapping the entries would swap what they do.
    auto buttons = ButtonColumn(d.panel,
                                {{"ContinueButton", "Continue", "green"}, {"ContinueNewGameButton", "New Game", "orange"}},
                                -20, 76, {224, 62});
    for (UI::Button* b : {backdrop, buttons[0], buttons[1]}) Clicks(b);
    // Continue is the default, so the modal's default choice is the one that keeps the stored run.
    d.modal->defaultButton = buttons[0];
    d.root->AddComponentWith<ContinueDialogUI>([&](ContinueDialogUI& c) {
        c._backgroundButton = backdrop;
        c._continueButton = buttons[0];
        c._newGameButton = buttons[1];
    });
    return d.root;
}

// The one-time announcement of the open time-rush mode; its animator's bool "show" fades the
// dialog in and out while the panel pops.
CongratulationDialogUI* BuildCongratulationDialog(GameObject* canvas, int unlockScore) {
    DialogLook look{"CongratulationDialog", "CongratulationBackdrop", "CongratulationPanel", {316, 430}};
    // The built-in pop is turned off because the panel gets its own animator below, which drives
    // the same scale.
    look.popIn = false;
    look.dim.a = 0.72f;
    Dialog d = BuildDialog(canvas, look);
    auto* backdrop = UI::AddButton(d.backdrop, nullptr);
    backdrop->pressedScale = 1;
    auto* banner = Box(d.panel, "CongratulationBanner", {0.5f, 1}, {0, -62}, {270, 84});
    Picture(banner, "unlocked")->preserveAspect = true;
    auto* clock = Box(d.panel, "CongratulationIcon", {0.5f, 0.5f}, {0, 52}, {92, 92});
    // The ring must be the first child of the clock, as its animator is attached further down
    // through GetChild(0). At 120 units it shows around the 92-unit icon.
    Picture(Box(clock, "CongratulationIconRing", {0.5f, 0.5f}, {0, 0}, {120, 120}), "highlight_ring");
    Picture(clock, "icon_clock");
    Label(Box(d.panel, "CongratulationTitle", {0.5f, 0.5f}, {0, -24}, {280, 36}), "CongratulationTitleLabel", "TIME RUSH IS OPEN",
          24, kMenuCream);
    auto* body = Label(Box(d.panel, "CongratulationText", {0.5f, 0.5f}, {0, -76}, {268, 60}), "CongratulationTextLabel",
                       "Your best reached " + std::to_string(unlockScore) + ". Gems now rise from below: clear them before they reach the top!",
                       15, kMenuLavender, TextAnchor::MiddleCenter, false);
    body->wrap = true;
    auto* close = WideButton(d.panel, "CongratulationContinueButton", "Great!", "green", {0.5f, 0}, {0, 50}, {210, 60});
    Clicks(close);
    d.modal->defaultButton = close;

    auto* animator = d.root->AddComponent<Animator>();
    animator->AddState("hidden", MenuClip("hidden", 0.1f, {{P::Alpha, AnimationCurve::Linear(0, 0, 0.1f, 0)}}));
    animator->AddState("open", MenuClip("open", 0.3f, {{P::Alpha, AnimationCurve::Linear(0, 0, 0.3f, 1)}}));
    animator->AddState("closing", MenuClip("closing", 0.45f, {{P::Alpha, AnimationCurve::Linear(0, 1, 0.45f, 0)}}));
    // The bool "show" opens the dialog from "hidden" or "closing", so it can also be opened again
    // in the middle of a fade. Nothing leads back to "hidden": "closing" ends at alpha 0 and is
    // left only when the bool turns true again.
    animator->AddTransition("hidden", "open").WhenBool("show", true);
    animator->AddTransition("closing", "open").WhenBool("show", true);
    animator->AddTransition("open", "closing").WhenBool("show", false);
    auto* panelAnimator = d.panel->AddComponent<Animator>();
    // The panel repeats the three state names of the root's animator, since the mirror plays them
    // by name. "hidden" holds 0.6, the value "open" starts from, so the pop begins without a jump.
    // "closing" lasts 0.45 s like the root's fade, so the shrinking and the fading end together.
    panelAnimator->AddState("hidden", MenuClip("hidden", 0.1f, {{P::Scale, AnimationCurve::Linear(0, 0.6f, 0.1f, 0.6f)}}));
    panelAnimator->AddState("open", MenuClip("open", 0.45f, {{P::Scale, AnimationCurve({{0, 0.6f}, {0.3f, 1.06f}, {0.45f, 1}})}}));
    panelAnimator->AddState("closing", MenuClip("closing", 0.45f, {{P::Scale, AnimationCurve({{0, 1}, {0.45f, 0.75f}})}}));
    auto* ringAnimator = clock->transform.GetChild(0)->gameObject()->AddComponent<Animator>();
    // One full turn takes 6 s, or 60 degrees a second. The loop has no visible seam because -360
    // and 0 are the same angle.
    ringAnimator->AddState("spin", MenuClip("spin", 6, {{P::Rotation, AnimationCurve::Linear(0, 0, 6, -360)}}, true));
    d.root->AddComponentWith<AnimatorStateMirror>([&](AnimatorStateMirror& m) {
        m.source = animator;
        m.followers = {panelAnimator};
    });

    auto* dialog = d.root->AddComponentWith<CongratulationDialogUI>([&](CongratulationDialogUI& c) {
        c.continueButton = close;
        c.background = backdrop;
        c.animator = animator;
    });
    // The object is switched off only after its animators, mirror and dialog component are
    // attached. It is returned as a component because the lock manager works with that type.
    d.root->SetActive(false);
    return dialog;
}

}  // namespace

void BuildMainMenuScene() {
    auto* settings = GameObject::Create("GlobalSettings");
    settings->AddComponent<GlobalSettings>();
    // An instance that is already registered supplies the score. If there is none yet, the
    // component just added does, so the hint and the congratulation name a valid score either way.
    const int unlockScore = (GlobalSettings::Instance ? GlobalSettings::Instance : settings->GetComponent<GlobalSettings>())
                                ->timerushUnlockScore;
    auto* services = GameObject::Create("Services");
    AddAdsFacade(services);
    AddAnalyticsStarter(services);
    AddKeyboardFocus();
    AddAudioManager(services);

    auto* cam = GameObject::Create("Main Camera");
    cam->transform.localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->orthographicSize = 8.12f;
    cam->AddComponent<AutoResolutionCamera>();

    auto* background = GameObject::Create("Background");
    auto* bgCanvas = background->AddComponent<Canvas>();
    bgCanvas->renderMode = RenderMode::ScreenSpaceCamera;
    // The three canvases are stacked by their order: background at -100, menu at 0, dialogs at 20.
    // A new canvas needs a number that fits between them.
    bgCanvas->sortingOrder = -100;
    Picture(UI::Filler(background, "BackgroundImage"), "background")->envelope = true;

    auto* canvas = GameObject::Create("MenuCanvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 0;
    // The gems go onto the canvas first, so the title, labels and buttons added later are drawn
    // over them.
    AddDecor(canvas);

    auto* title = Box(canvas, "Title", {0.5f, 1}, {0, -178}, {350, 96});
    Picture(title, "title")->preserveAspect = true;
    Label(Box(canvas, "Tagline", {0.5f, 1}, {0, -238}, {340, 30}), "TaglineText", "pop the glimmering gems", 18, kMenuLavender,
          TextAnchor::MiddleCenter, false);
    const GlimmerRepository& progress = GlimmerRepository::Instance();
    UI::Text* best = AddBestScore(canvas, progress.GetBestScore());

    // The switches, top right.
    const AssetDatabase& content = AssetDatabase::Instance();
    // The x offsets run from the right edge: -148 for the first switch, then -94, then -40. A step
    // of 54 leaves 6 units between switches 48 wide.
    float switchX = -148;
    for (const char* name : kSwitchOrder) {
        SettingSwitch(canvas, name, {1, 1}, {switchX, -42}, 48);
        switchX += 54;
    }

    // Classic: straight in, or "continue" when a stage beyond the first is stored.
    const std::string classicCaption =
        progress.GetLevel() >= 2 ? "Continue \xE2\x80\x93 Stage " + std::to_string(progress.GetLevel()) : "Classic";
    auto* classic = PressButton(canvas, "ClassicButton", classicCaption, "green", {0, kClassicY}, kMenuButtonSize, 27);
    auto* classicLabel = classic->gameObject()->transform.GetChild(0)->gameObject()->GetComponent<UI::Text>();
    classicLabel->bestFit = true;
    classicLabel->wrap = false;  // "Continue – Stage 12" shrinks onto one line
    auto* moreGames = PressButton(canvas, "MoreGamesButton", "More Games", "blue", {0, kMoreGamesY}, kMenuButtonSize, 27);
    // The hint comes after the More Games button it covers and before the time-rush button, which
    // takes pointers to both.
    GameObject* lockTips = BuildLockTips(canvas, unlockScore);
    TimeRushParts rush = BuildTimeRushButton(canvas, moreGames, lockTips);
    UI::Button* blocks = BuildBlocksButton(canvas);
    UI::Button* daily = BuildDailyButton(canvas);
    for (UI::Button* b : {classic, daily, moreGames, rush.button, blocks}) Clicks(b);

    if (DebugMenuEnabled()) {
        auto* debug = WideButton(canvas, "DebugTimeRushButton", "Dev: Time Rush", "grey", {0, 0}, {104, 36}, {184, 48});
        GameObject::Create("DebugUI")->AddComponentWith<DebugUI>([&](DebugUI& d) { d.timeRushButton = debug; });
    }

    auto* dialogs = GameObject::Create("DialogCanvas");
    dialogs->AddComponent<Canvas>()->sortingOrder = 20;
    GameObject* continueDialog = BuildContinueDialog(dialogs);
    CongratulationDialogUI* congratulation = BuildCongratulationDialog(dialogs, unlockScore);
    AddToast(dialogs);

    // The controllers are created last because they only receive pointers: each widget they are
    // given, on the menu or the dialog canvas, exists by now.
    auto* ui = GameObject::Create("MainMenuUI");
    ui->AddComponentWith<GamePlayModeUI>([&](GamePlayModeUI& g) {
        g.classicButton = classic;
        g.moreGameButton = moreGames;
        g.blocksButton = blocks;
        g.dailyButton = daily;
        g.continueDialog = continueDialog;
    });
    ui->AddComponentWith<TimeRushLockManagerUI>([&](TimeRushLockManagerUI& t) {
        t.congratulationDialogUI = congratulation;
        t.timeRushbuttonUI = rush.ui;
    });
    ui->AddComponentWith<MainMenuStateDump>([&](MainMenuStateDump& s) {
        s.timeRushButton = rush.ui;
        s.lockTips = lockTips;
        s.continueDialog = continueDialog;
        s.congratulation = congratulation->gameObject();
        s.progressText = rush.progress;
        s.classicCaption = classicLabel;
        s.bestText = best;
        // A setting that is not found as a null pointer is no error for the dump: WriteState
        // checks each one and writes false for it.
        s.music = content.FindSetting("music");
        s.sound = content.FindSetting("sound");
        s.motion = content.FindSetting("motion");
    });
}

}  // namespace Corvane
