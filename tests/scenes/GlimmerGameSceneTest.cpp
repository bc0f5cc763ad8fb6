/*
 * Plays the classic scene through clicks, raised events and simulated frames, then checks dialogs,
 * scores, sounds, analytics and animation. A recording audio backend and a fake analytics SDK are
 * put in place before the scene loads, so that everything it plays or logs from the start can be
 * read back. Tests either drive the game manager and let events reach the interface, or raise
 * those events directly. Much depends on timing: the stage banner takes 2 s and the fly-in 1 s, so
 * taps on the board wait about 3.2 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gem/AIEventManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "classic/PraiseSpawnerManager.h"
#include "platform/core/Animator.h"
#include "platform/core/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Screen.h"
#include "platform/core/StateDump.h"
#include "visual/GlimmerVisual.h"
#include "visual/GemGridVisual.h"
#include "platform/core/Camera.h"
#include "scenes/Scenes.h"
#include "services/Analytic.h"
#include "shell/GlimmerUI.h"
#include "shell/PauseDialogUI.h"
#include "support/FakeAnalyticsSdk.h"
#include "support/PresentationFixture.h"

namespace {

using Corvane::AIEventManager;
using Corvane::BaseGameManager;
using Corvane::GameOverUI;
using Corvane::GlimmerActionAI;
using Corvane::PauseDialogUI;
using Engine::GameObject;

// The real classic scene, headless.
class GlimmerGameSceneTest : public Testing::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        auto recording = std::make_unique<Engine::RecordingAudio>();
        // The raw pointer is taken before ownership moves to Audio, since the unique_ptr is empty
        // afterwards.
        audio = recording.get();
        Engine::Audio::Set(std::move(recording));
        sdk = Engine::AnalyticsSdk::Install<Testing::FakeAnalyticsSdk>();
        Corvane::Analytic::analyticsEnabled = true;
        Corvane::RegisterAllScenes();
        // Audio, analytics and the scene registry must be ready by now: the music starts with the
        // scene, and a later recorder would miss it.
        world().LoadSceneImmediate("GlimmerGameScene");
        hub = AIEventManager::Instance;
        ai = world().FindObjectOfType<GlimmerActionAI>();
        manager = world().FindObjectOfType<Corvane::GlimmerManager>();
        // The true argument includes inactive objects, which is needed because the dialogs start
        // hidden.
        pause = world().FindObjectOfType<PauseDialogUI>(true);
        gameOver = world().FindObjectOfType<GameOverUI>(true);
        pauseSub = hub->OnPauseChange.Subscribe([this](AIEventManager*, bool p) { pauses.push_back(p); });
        uiSub = AIEventManager::OnUIAction.Subscribe([this] { ++uiActions; });
        Step();
    }
    // Reads the third parameter of each click event as a string, in the order logged; std::get
    // would throw if it held another type.
    std::vector<std::string> Clicks() const {
        std::vector<std::string> out;
        for (auto& e : sdk->events)
            if (e.name == "click") out.push_back(std::get<std::string>(e.parameters[2].value));
        return out;
    }
    // A missing object and one hidden by itself or by a parent both count as not shown.
    bool Shown(const char* name) {
        GameObject* o = world().Find(name);
        return o && o->activeInHierarchy();
    }
    // Clicks near the bottom-left corner of the screen, on the dialog's backdrop only.
    void ClickBackdrop() { Click({12, 12}); }

    Testing::FakeAnalyticsSdk* sdk = nullptr;
    Engine::RecordingAudio* audio = nullptr;
    AIEventManager* hub = nullptr;
    GlimmerActionAI* ai = nullptr;
    Corvane::GlimmerManager* manager = nullptr;
    PauseDialogUI* pause = nullptr;
    GameOverUI* gameOver = nullptr;
    std::vector<bool> pauses;
    int uiActions = 0;
    // Declared last, so they are destroyed before the vector and the counter their callbacks write
    // to.
    Engine::Subscription pauseSub, uiSub;
};

TEST_F(GlimmerGameSceneTest, PauseIsRefusedDuringTheStageBannerAndWorksAfterIt) {
    EXPECT_TRUE(Shown("MissionBanner"));
    // A refused pause must leave no trace: no dialog and no pause event.
    ClickObject("PauseButton");
    EXPECT_FALSE(pause->IsShown());
    EXPECT_TRUE(pauses.empty());

    // Just past the 2 s banner, after which pausing is allowed.
    StepSeconds(2.1f);
    EXPECT_FALSE(Shown("MissionBanner"));
    ClickObject("PauseButton");
    ASSERT_TRUE(pause->IsShown());
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
    // Only the successful opening counts; the refused click before it raised no UI action.
    EXPECT_EQ(uiActions, 1);

    StepSeconds(0.3f);
    ClickObject("PauseResumeButton");
    EXPECT_FALSE(pause->IsShown());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(uiActions, 1);  // resume makes no interface sound of its own

    ClickObject("PauseButton");
    StepSeconds(0.3f);  // the panel pops in
    ClickBackdrop();
    EXPECT_FALSE(pause->IsShown());
    EXPECT_EQ(uiActions, 3);  // open, then the close sound of the backdrop

    ClickObject("PauseButton");
    StepSeconds(0.3f);
    ClickObject("PauseCloseButton");
    EXPECT_FALSE(pause->IsShown());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false, true, false}));
    // The resume button, the backdrop and the close button are three ways to close, and each logs
    // the same click name once.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"settings.resume", "settings.resume", "settings.resume"}));
}

TEST_F(GlimmerGameSceneTest, PausedBoardIgnoresTapsAndNewGameStartsOverAtLevelOne) {
    // The saved level has to be written before StartGame, which picks the run up from the stored
    // values.
    Engine::PreferenceStore::SetInt("glimmer_level", 3);
    manager->StartGame(false);
    // Covers 2 s of banner and 1 s of fly-in with a little to spare, so the board accepts taps
    // when the pause opens. That makes the unchanged state below meaningful.
    StepSeconds(3.2f);
    ASSERT_EQ(ai->state, GlimmerActionAI::State::WaitingForUser);
    ClickObject("PauseButton");
    ASSERT_TRUE(pause->IsShown());
    StepSeconds(0.3f);
    ClickObject("PausePanel");  // over the board, but the dialog takes it
    EXPECT_EQ(ai->state, GlimmerActionAI::State::WaitingForUser);
    ClickObject("PauseNewGameButton");
    // New Game asks first; keeping on leaves the run and the pause as they were.
    ASSERT_TRUE(Shown("PauseConfirm"));
    // The question names the current level, which also shows that the stored 3 was picked up.
    EXPECT_EQ(pause->confirmText->text, "Abandon stage 3?");
    // Asking is not yet a new game, so nothing is logged until the player confirms.
    EXPECT_TRUE(Clicks().empty());
    StepSeconds(0.3f);
    ClickObject("PauseCancelButton");
    EXPECT_FALSE(Shown("PauseConfirm"));
    EXPECT_TRUE(pause->IsShown());
    EXPECT_EQ(manager->GetLevel(), 3);
    ClickObject("PauseNewGameButton");
    StepSeconds(0.3f);
    ClickObject("PauseConfirmButton");  // no ad facade needed: the ads fall back to success
    Step();
    EXPECT_FALSE(pause->IsShown());
    // Both the level and the score must go back to the start, not just the board.
    EXPECT_EQ(manager->GetLevel(), 1);
    EXPECT_EQ(manager->GetScore(), 0);
    ASSERT_FALSE(Clicks().empty());
    EXPECT_EQ(Clicks().back(), "settings.newgame");

    // The next pause opens without the question.
    StepSeconds(3.2f);
    // The earlier pause was left with its question open through the confirm button, so this checks
    // that the dialog resets itself.
    ClickObject("PauseButton");
    EXPECT_TRUE(pause->IsShown());
    EXPECT_FALSE(Shown("PauseConfirm"));
}

TEST_F(GlimmerGameSceneTest, GameOverCountsTheScoreUpWithBeepsAndShowsTheRightTitle) {
    // The zero score covers the path with nothing to count and no beeps. The other two allow three
    // or four beeps, so the number does not grow with the score.
    struct Case {
        int score;
        bool best;
        int minBeeps, maxBeeps;
    } cases[] = {{0, false, 0, 0}, {1001, false, 3, 4}, {2770, true, 3, 4}};
    for (const auto& c : cases) {
        int beeps = 0;
        std::vector<bool> notified;
        auto s1 = GameOverUI::OnScoreBeep.Subscribe([&] { ++beeps; });
        auto s2 = GameOverUI::OnGameOverNotify.Subscribe([&](bool b) { notified.push_back(b); });
        // The values are level, score, whether it is a new best, and the best score. For a new
        // best the last equals the score; otherwise 99999 stands well above it.
        BaseGameManager::OnGameOver.Raise({12, c.score, c.best, c.best ? c.score : 99999});
        ASSERT_TRUE(gameOver->IsShown());
        ASSERT_NE(gameOver->animator, nullptr);
        EXPECT_TRUE(gameOver->animator->enabled());
        EXPECT_EQ(gameOver->animator->GetBool("best"), c.best);
        EXPECT_EQ(Shown("NewRecordBadge"), c.best);
        // A loss always says so: a new best adds its ribbon above the title, clear of it.
        EXPECT_TRUE(Shown("GameOverTitleLabel"));
        if (c.best) {
            auto rect = [&](const char* name) { return world().Find(name)->GetComponent<Engine::RectTransform>()->ScreenRect(); };
            const Engine::Rect badge = rect("NewRecordBadge"), title = rect("GameOverTitleLabel");
            // Screen y grows upward, so the ribbon's lower edge must reach the title's upper edge,
            // give or take one pixel.
            EXPECT_GE(badge.y, title.y + title.height - 1) << "the ribbon sits above the title";
        }
        EXPECT_EQ(gameOver->bestScoreText->text, "BEST " + std::to_string(c.best ? c.score : 99999));
        int frames = 0;
        // Ends on the notification, with a limit of 120 frames so that a count that never finishes
        // fails instead of hanging.
        while (notified.empty() && frames < 120) {
            Step();
            ++frames;
            if (notified.empty()) {
                // Never past the final score on the way up.
                EXPECT_LE(std::stoi(gameOver->scoreText->text), c.score);
            }
        }
        // Comparing the whole list proves there was one notification, not several, and that it
        // carried the right flag.
        ASSERT_EQ(notified, (std::vector<bool>{c.best}));
        EXPECT_EQ(gameOver->scoreText->text, std::to_string(c.score));
        EXPECT_GE(beeps, c.minBeeps);
        EXPECT_LE(beeps, c.maxBeeps);
        // At 60 frames a second 0.2 s is 12 frames, so a zero score ends after the delay alone and
        // the others after 24.
        EXPECT_NEAR(frames, c.score == 0 ? 12 : 24, 3);  // 0.2 s delay, then 0.2 s of counting
        // The same dialog serves the next case, which must open it afresh.
        gameOver->Hide();
    }
}

TEST_F(GlimmerGameSceneTest, GameOverSaysNoGroupIsLeftAndHowFarShortTheScoreFell) {
    const int target = manager->GetTargetScore();
    // Keeps target - 120 above zero, so that the first case differs from the zero score of the
    // second.
    ASSERT_GT(target, 120);
    struct Case {
        int score;
        std::string reason;
    } cases[] = {{target - 120, "No group of two left \xE2\x80\x94 120 short of the target"},
                 {0, "No group of two left \xE2\x80\x94 " + std::to_string(target) + " short of the target"}};
    for (const auto& c : cases) {
        // The score is set first because the reason is worked out from it when the game ends:
        // target - 120 falls 120 short.
        manager->UpdateScore(c.score);
        manager->SetGameOver();
        ASSERT_TRUE(gameOver->IsShown());
        EXPECT_EQ(gameOver->reasonText->text, c.reason);
        // The state dump carries the same text, but only while the dialog is open; hiding it
        // removes the key altogether.
        EXPECT_EQ(Engine::CollectState()["gameOverReason"], c.reason);
        gameOver->Hide();
        EXPECT_FALSE(Engine::CollectState().contains("gameOverReason"));
    }
    // With nothing missing the text ends after the first part, without a dash or a number. The
    // largest 32-bit int below shows that a long number is written in full.
    EXPECT_EQ(GameOverUI::NoGroupLeft(0), "No group of two left");
    EXPECT_EQ(GameOverUI::NoGroupLeft(2147483647), "No group of two left \xE2\x80\x94 2147483647 short of the target");

    // One line that shrinks rather than break, inside the panel, clear of the best score and
    // of the buttons, with or without the new-record badge.
    gameOver->Show();
    StepSeconds(0.3f);  // the panel pops in
    EXPECT_FALSE(gameOver->reasonText->wrap);
    EXPECT_TRUE(gameOver->reasonText->bestFit);
    auto rect = [&](Engine::GameObject* o) { return o->GetComponent<Engine::RectTransform>()->ScreenRect(); };
    const Engine::Rect line = rect(world().Find("GameOverReason")), panel = rect(world().Find("GameOverPanel"));
    // The line keeps at least 8 pixels from both sides of the panel.
    EXPECT_GE(line.x, panel.x + 8);
    EXPECT_LE(line.x + line.width, panel.x + panel.width - 8);
    for (Engine::GameObject* other : {world().Find("GameOverBest"), world().Find("GameOverScore"),
                                      world().Find("GameOverRestartButton"), gameOver->newRecordImage->gameObject()}) {
        ASSERT_NE(other, nullptr);
        const Engine::Rect o = rect(other);
        // Only the vertical ranges are compared: the line must lie wholly below or wholly above
        // each of the others, even if they stand side by side. Touching edges are allowed.
        EXPECT_TRUE(line.y + line.height <= o.y || o.y + o.height <= line.y) << other->name << " overlaps the reason";
    }
    gameOver->Hide();
}

TEST_F(GlimmerGameSceneTest, GameOverButtons) {
    // These stored values are the state at the start of the level, to which a restart must return.
    Engine::PreferenceStore::SetInt("glimmer_level", 4);
    Engine::PreferenceStore::SetInt("glimmer_score", 3000);
    manager->StartGame(false);
    manager->UpdateScore(3500);
    manager->SetGameOver();
    ASSERT_TRUE(gameOver->IsShown());
    StepSeconds(0.5f);
    ClickObject("GameOverRestartButton");
    EXPECT_FALSE(gameOver->IsShown());
    EXPECT_EQ(manager->GetLevel(), 4);
    // The 500 points gained since the level began are dropped: 3500 goes back to 3000.
    EXPECT_EQ(manager->GetScore(), 3000);
    EXPECT_TRUE(Clicks().empty());  // restart logs nothing

    // The restart left a live level 4, so the game can be lost again to try the other button.
    manager->SetGameOver();
    StepSeconds(0.5f);
    ClickObject("GameOverNewGameButton");
    Step();
    EXPECT_FALSE(gameOver->IsShown());
    EXPECT_EQ(manager->GetLevel(), 1);
    // The list holds both button presses' logging, so this single entry also confirms that the
    // restart added none.
    EXPECT_EQ(Clicks(), (std::vector<std::string>{"gameover.newgame"}));
    bool sawGameOverView = false;
    // Looks through all events logged since the SDK was installed, with the page name expected as
    // the first parameter.
    for (auto& e : sdk->events)
        if (e.name == "view" && std::get<std::string>(e.parameters[0].value) == "classic") sawGameOverView = true;
    EXPECT_TRUE(sawGameOverView);
}

TEST_F(GlimmerGameSceneTest, FloatingScoresAndPraise) {
    StepSeconds(3.2f);
    auto* grid = ai->GetGlimmerLevelGrid();
    auto* cell = grid->GetGemGridPosition(2, 3);
    std::vector<const Corvane::PriaseSO*> praised;
    auto s = Corvane::PraiseSpawnerManager::OnPriase.Subscribe([&](const Corvane::PriaseSO* t) { praised.push_back(t); });
    // Collects the texts of the floating scores alive at the moment of the call, so an empty list
    // means that they have gone.
    auto texts = [&] {
        std::vector<std::string> out;
        for (auto* t : world().FindObjectsOfType<Corvane::ScoreText>()) out.push_back(t->scoreText->text);
        return out;
    };
    // The points are the square of the group size times 5: 4 x 4 x 5 = 80. The text appears at
    // once, without a frame in between.
    hub->TriggerMatchingStart(cell, 4, 0.1f);
    EXPECT_EQ(texts(), (std::vector<std::string>{"+80"}));
    auto* floating = world().FindObjectOfType<Corvane::ScoreText>();
    EXPECT_FLOAT_EQ(floating->transform().position().x, cell->GetWorldPosition().x);
    hub->TriggerMatchingComplete(cell, 4);
    // A group of four is below the first praise tier, so completing it raises nothing.
    EXPECT_TRUE(praised.empty());
    StepSeconds(0.6f);
    EXPECT_TRUE(texts().empty());  // gone after half a second

    hub->TriggerMatchingComplete(cell, 9);
    ASSERT_EQ(praised.size(), 1u);
    EXPECT_EQ(praised[0]->count, 8);  // 9 is past the second tier's 8
    EXPECT_EQ(world().FindObjectsOfType<Corvane::PraiseUI>().size(), 1u);
    // The praise removes itself within this time.
    StepSeconds(1.6f);
    EXPECT_TRUE(world().FindObjectsOfType<Corvane::PraiseUI>().empty());

    std::vector<Corvane::GemGridPosition*> left = {cell};
    // The bonus is linear, unlike a match: 9 x 5 = 45. The event passes a pointer to the list, so
    // the list has to outlive the call.
    ai->OnBounusStart.Raise(ai, {&left, 9, 0.1f});
    EXPECT_EQ(texts(), (std::vector<std::string>{"+45\nBonus 9 \u00D7 5"}));  // the bonus says what it is
    // An ordinary score would be gone by now, since it lasts half a second; the bonus text has
    // more to read.
    StepSeconds(1.2f);
    EXPECT_EQ(texts().size(), 1u) << "kept long enough to be read";
    StepSeconds(0.5f);
    std::vector<Corvane::GemGridPosition*> none;
    // At 1.7 s the earlier bonus text has gone, and a bonus of zero must not add one, so the list
    // is empty for both reasons.
    ai->OnBounusStart.Raise(ai, {&none, 0, 0.1f});
    EXPECT_TRUE(texts().empty());
}

TEST_F(GlimmerGameSceneTest, HudFollowsTheGame) {
    auto* hud = world().FindObjectOfType<Corvane::GlimmerUI>();
    EXPECT_EQ(hud->targetStageText->text, "STAGE 1");
    // The number carries colour markup, so the label's raw text includes the tags.
    EXPECT_EQ(hud->targetScoreText->text, "TARGET <color=#FFC556>400</color>");
    EXPECT_EQ(hud->bestScoreText->text, "BEST 0");
    EXPECT_FALSE(Shown("StageClearImage"));
    // 1200 is beyond the target of 400, and the mark appears in the same call, before another
    // frame runs.
    manager->UpdateScore(1200);
    EXPECT_TRUE(Shown("StageClearImage"));
    StepSeconds(2.05f);
    EXPECT_EQ(hud->scoreText->text, "1200");
    // The target blinks three times after the banner, ending shown.
    int hiddenFrames = 0;
    // 200 frames are about 3.3 s, enough to cover the blinking from the end of the banner to 5 s.
    // Three hidden spells of half a second make 3 x 30 = 90 frames.
    for (int i = 0; i < 200; ++i) {
        Step();
        if (!hud->targetScoreText->gameObject()->activeInHierarchy()) ++hiddenFrames;
    }
    EXPECT_NEAR(hiddenFrames, 90, 6);
    EXPECT_TRUE(hud->targetScoreText->gameObject()->activeInHierarchy());
}

TEST_F(GlimmerGameSceneTest, SoundsOfTheGame) {
    // Lists the clips in the order played, leaving out the music, which would otherwise sit among
    // the effects.
    auto played = [&] {
        std::vector<std::string> out;
        for (auto& v : audio->plays())
            if (v.clip != "music") out.push_back(v.clip);
        return out;
    };
    bool musicLoops = false;
    // One play has to meet all three conditions: the music clip, looping, and in the music group.
    for (auto& v : audio->plays()) musicLoops = musicLoops || (v.clip == "music" && v.loop && v.group == Engine::AudioGroup::Music);
    EXPECT_TRUE(musicLoops);
    StepSeconds(3.2f);
    auto* grid = ai->GetGlimmerLevelGrid();
    auto* cell = grid->GetGemGridPosition(0, 0);
    grid->DestoryGemGridPosition(cell);
    std::vector<Corvane::GemGridPosition*> none;
    grid->DestoryGemGridPosition(none);  // an empty bulk removal is silent
    // The overload decides the sound, not the number of cells: a list of one still plays the bulk
    // pop, while the bare pointer above plays a single one.
    grid->DestoryGemGridPosition(std::vector<Corvane::GemGridPosition*>{grid->GetGemGridPosition(1, 0)});
    // 30 x 30 x 5 = 4500 passes the target of 400 in the middle of this call, which is why the
    // fanfare comes before the praise.
    hub->TriggerMatchingComplete(cell, 30);  // 4500 points: the target is reached, then the praise
    manager->UpdateScore(6000);  // reached once per level: no second fanfare
    GameOverUI::OnScoreBeep.Raise();
    // The flag picks the clip: true, a new best, plays level_up, and false plays game_over.
    GameOverUI::OnGameOverNotify.Raise(true);
    GameOverUI::OnGameOverNotify.Raise(false);
    std::vector<std::string> sounds = played();
    ASSERT_FALSE(sounds.empty());
    // A single removal plays one of the three pops.
    EXPECT_TRUE(sounds[0] == "pop" || sounds[0] == "pop_soft" || sounds[0] == "pop_bright") << sounds[0];
    // The pop varies between three clips, so it is replaced by one name to let the whole sequence
    // be compared exactly.
    sounds[0] = "pop";
    EXPECT_EQ(sounds, (std::vector<std::string>{"pop", "bulk_pop", "stage_clear", "praise", "score_beep", "level_up", "game_over"}));
    float praisePitch = 0;
    for (auto& v : audio->plays())
        if (v.clip == "praise") praisePitch = v.pitch;
    EXPECT_GT(praisePitch, 1.5f);  // the top tier rings highest
}

TEST_F(GlimmerGameSceneTest, RefusedTapsWobbleAndSoundSoftly) {
    // Counts the refusals since the scene loaded, so later totals include earlier ones. The volume
    // of each is checked again on every call.
    auto refusals = [&] {
        int n = 0;
        for (auto& v : audio->plays())
            if (v.clip == "refuse") {
                EXPECT_LT(v.volume, 0.7f) << "a refusal is soft";
                ++n;
            }
        return n;
    };
    // The pause button during the stage banner: it shakes and sounds, the dialog stays shut.
    auto* pauseRect = world().Find("PauseButton")->GetComponent<Engine::RectTransform>();
    // Read before the click, since the shake starts from here and has to end here.
    const Engine::Vector2 rest = pauseRect->anchoredPosition;
    ClickObject("PauseButton");
    EXPECT_FALSE(pause->IsShown());
    EXPECT_EQ(refusals(), 1);
    float moved = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        // Keeps the largest sideways distance, because a single frame could catch the button
        // crossing its resting place.
        moved = std::max(moved, std::abs(pauseRect->anchoredPosition.x - rest.x));
    }
    EXPECT_GT(moved, 2.f);
    // The comparison is exact: a leftover offset would add up over repeated refusals.
    EXPECT_EQ(pauseRect->anchoredPosition.x, rest.x);
    EXPECT_EQ(pauseRect->anchoredPosition.y, rest.y);

    // A gem with no neighbour of its kind wobbles and sounds; the turn cycle keeps waiting.
    StepSeconds(3.2f);
    ASSERT_EQ(ai->state, GlimmerActionAI::State::WaitingForUser);
    auto* grid = ai->GetGlimmerLevelGrid();
    Corvane::GemGridPosition* lone = nullptr;
    // Takes the first filled cell whose group has fewer than two gems; testing lone in both loop
    // conditions stops the search once it is found.
    for (int x = 0; x < grid->GetGridWidth() && !lone; ++x)
        for (int y = 0; y < grid->GetGridHeight() && !lone; ++y)
            if (!grid->IsEmpty(x, y) && !grid->HasMatchableGems(x, y, 2)) lone = grid->GetGemGridPosition(x, y);
    ASSERT_NE(lone, nullptr) << "level 1 has a lone gem";
    // Visuals are found through the gem in the cell, not through the cell's coordinates.
    auto* visual = grid->glimmerVisual->GetGemGridVisual(lone->GetGemGrid().get());
    ASSERT_NE(visual, nullptr);
    const Engine::Vector3 at = Engine::Camera::main()->WorldToScreenPoint(lone->GetWorldPosition());
    Click({at.x, at.y});
    EXPECT_EQ(refusals(), 2);
    // A refused tap must not start a turn, so the state is checked right after the click.
    EXPECT_EQ(ai->state, GlimmerActionAI::State::WaitingForUser);
    float turned = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        // The same peak measure as for the button, here on the angle, since the gem turns in
        // place.
        turned = std::max(turned, std::abs(visual->transform().localRotation));
    }
    EXPECT_GT(turned, 5.f);
    EXPECT_EQ(visual->transform().localRotation, 0.f);
    EXPECT_TRUE(visual->animator->IsInState("idle"));
    // The wobble must end with the gem upright, idle and exactly on its cell, ready for later
    // moves.
    EXPECT_EQ(visual->transform().position(), lone->GetWorldPosition());

    // A tap beside the board is no refusal.
    Click({2, Engine::Screen::height * 0.5f});
    EXPECT_EQ(refusals(), 2);
}

TEST_F(GlimmerGameSceneTest, ReducedMotionStillsTheRefusalsThinsThePopsAndKeepsTheTimings) {
    // Set before the new game starts, so that its fly-in already follows the setting.
    Engine::PreferenceStore::SetInt("setting_motion", 0);
    manager->StartGame(false);  // a new board, flown in the reduced way
    auto* grid = ai->GetGlimmerLevelGrid();
    for (auto* cell : grid->GetNonEmptyGemGridPositionList()) {
        auto* visual = grid->glimmerVisual->GetGemGridVisual(cell->GetGemGrid().get());
        if (visual) {  // the first row is built at once, the others follow
            // In the reduced way a gem already starts within 5 units of its cell instead of flying
            // in from afar.
            EXPECT_LT(Engine::Vector3::Distance(visual->transform().position(), cell->GetWorldPosition()), 5.f);
        }
    }
    int refusals = 0;
    auto countRefusals = [&] {
        // The list of plays keeps growing, so the count starts from zero each time to avoid adding
        // old refusals twice.
        refusals = 0;
        for (auto& v : audio->plays()) refusals += v.clip == "refuse";
    };
    // The refused pause still sounds, but the button keeps still.
    auto* pauseRect = world().Find("PauseButton")->GetComponent<Engine::RectTransform>();
    const Engine::Vector2 rest = pauseRect->anchoredPosition;
    ClickObject("PauseButton");
    for (int i = 0; i < 20; ++i) {
        Step();
        // Checked on each frame rather than at the end, because a shake that came back to rest
        // would pass a single check.
        EXPECT_EQ(pauseRect->anchoredPosition.x, rest.x);
    }
    countRefusals();
    EXPECT_EQ(refusals, 1);

    // The turn cycle still waits 2 s of banner and 1 s of fly-in before the first tap.
    StepSeconds(2.6f);  // 2.93 s in
    EXPECT_NE(ai->state, GlimmerActionAI::State::WaitingForUser);
    // Takes the time from about 2.93 s to 3.03 s, just across the 3 s mark, so a shorter or longer
    // wait would be noticed.
    StepSeconds(0.1f);
    ASSERT_EQ(ai->state, GlimmerActionAI::State::WaitingForUser);

    // A lone gem sounds its refusal without a wobble; a group pops with a quarter of the sparks.
    Corvane::GemGridPosition* lone = nullptr;
    Corvane::GemGridPosition* group = nullptr;
    for (int x = 0; x < grid->GetGridWidth(); ++x)
        for (int y = 0; y < grid->GetGridHeight(); ++y) {
            if (grid->IsEmpty(x, y)) continue;
            // pick refers to one of the two pointers, so a single pass finds both the first gem
            // that has a group and the first that has none.
            auto*& pick = grid->HasMatchableGems(x, y, 2) ? group : lone;
            if (!pick) pick = grid->GetGemGridPosition(x, y);
        }
    // Both kinds must be on the board, or the clicks below would use a null cell.
    ASSERT_TRUE(lone && group);
    auto* visual = grid->glimmerVisual->GetGemGridVisual(lone->GetGemGrid().get());
    Engine::Vector3 at = Engine::Camera::main()->WorldToScreenPoint(lone->GetWorldPosition());
    Click({at.x, at.y});
    for (int i = 0; i < 20; ++i) {
        Step();
        EXPECT_EQ(visual->transform().localRotation, 0.f);
    }
    countRefusals();
    EXPECT_EQ(refusals, 2);
    at = Engine::Camera::main()->WorldToScreenPoint(group->GetWorldPosition());
    Click({at.x, at.y});
    // Gives the accepted tap two frames to begin removing gems, so that the bursts exist when they
    // are looked up.
    Step(2);
    auto bursts = world().FindObjectsOfType<Engine::ParticleSystem>();
    ASSERT_FALSE(bursts.empty());
    // A quarter of 16 is 4, and each burst found is checked, not just the first.
    for (auto* burst : bursts) EXPECT_EQ(burst->particleCount(), 4);  // of 16
}

TEST_F(GlimmerGameSceneTest, LosingTheLevelWhilePausedClosesThePause) {
    StepSeconds(2.1f);
    ClickObject("PauseButton");
    ASSERT_TRUE(pause->IsShown());
    // Raises the event directly, which ends the game while the pause dialog is still open. Play on
    // the board could not do that, since the dialog blocks taps.
    BaseGameManager::OnGameOver.Raise({1, 120, false, 500});
    Step();
    EXPECT_FALSE(pause->IsShown());
    // Closing the pause must not take the game-over dialog with it.
    EXPECT_TRUE(gameOver->gameObject()->activeSelf());
    // No pause opens over the game-over dialog, not even from the background.
    world().SendApplicationPause(true);
    EXPECT_FALSE(pause->IsShown());
}

TEST_F(GlimmerGameSceneTest, GoingToTheBackgroundPausesTheGameAndHoldsTheMusic) {
    // Looks at the first music play that has not been stopped. If there is none it records a
    // failure, so that the false it returns is not taken for running music.
    auto musicPaused = [&] {
        for (auto& v : audio->plays())
            if (v.clip == "music" && !v.stopped) return v.paused;
        ADD_FAILURE() << "no music playing";
        return false;
    };
    // During the stage banner no pause is allowed: only the music holds, without a refusal.
    world().SendApplicationPause(true);
    EXPECT_FALSE(pause->IsShown());
    EXPECT_TRUE(musicPaused());
    world().SendApplicationPause(false);
    EXPECT_FALSE(musicPaused());

    StepSeconds(2.1f);
    // The number of plays so far; pausing from the background opens the dialog without adding to
    // it.
    const int sounds = static_cast<int>(audio->plays().size());
    world().SendApplicationPause(true);
    EXPECT_TRUE(pause->IsShown());
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
    // The music hold and the dialog are separate: coming back releases the music, while the dialog
    // stays open.
    EXPECT_TRUE(musicPaused());
    EXPECT_EQ(static_cast<int>(audio->plays().size()), sounds) << "no button sound while in the background";
    world().SendApplicationPause(false);
    EXPECT_FALSE(musicPaused());
    EXPECT_TRUE(pause->IsShown()) << "the player resumes when ready";
    world().SendApplicationPause(true);  // already paused: nothing more
    // Still a single entry, so the second trip to the background raised no further pause event.
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
}

TEST_F(GlimmerGameSceneTest, HudNumbersFitTheirBoxesAndTheBoxesNeverOverlap) {
    const char* boxes[] = {"PauseButton", "StageText", "BestText", "ScoreText", "StageClearImage", "TargetText"};
    auto* hud = world().FindObjectOfType<Corvane::GlimmerUI>();
    std::vector<Engine::Rect> rects;
    for (const char* name : boxes) {
        // The stage-clear mark is taken from the HUD's own pointer, since it is not shown at this
        // point; the others are found by name.
        auto* o = std::string(name) == "StageClearImage" ? hud->stageClearImage : world().Find(name);  // hidden until reached
        ASSERT_NE(o, nullptr) << name;
        rects.push_back(o->GetComponent<Engine::RectTransform>()->ScreenRect());
    }
    // Starting j at i + 1 compares each pair once and no box with itself: six boxes give 15 pairs.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Engine::Rect &a = rects[i], &b = rects[j];
            // Two boxes are apart as soon as one axis separates them. Using <= lets them share an
            // edge.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << boxes[i] << " overlaps " << boxes[j];
        }
    // Fixed boxes only hold any number if the text may shrink, so the setting itself is checked
    // and not just today's short values.
    for (Engine::UI::Text* label : {hud->scoreText, hud->targetScoreText, hud->targetStageText, hud->bestScoreText})
        EXPECT_TRUE(label->bestFit) << label->gameObject()->name << " must shrink a long number to its box";
}

TEST_F(GlimmerGameSceneTest, ReachingTheTargetHasABannerOfItsOwn) {
    StepSeconds(3.2f);
    EXPECT_FALSE(Shown("StageClearBanner"));
    // Passes the target of 400 and brings up the banner and the HUD mark together; only the banner
    // is temporary.
    manager->UpdateScore(1200);
    EXPECT_TRUE(Shown("StageClearBanner"));
    EXPECT_TRUE(Shown("StageClearImage"));
    StepSeconds(1.2f);
    EXPECT_TRUE(Shown("StageClearBanner"));
    // At 1.2 s the banner was still up and at 1.7 s it must be gone.
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("StageClearBanner"));
    EXPECT_TRUE(Shown("StageClearImage")) << "the HUD keeps its mark";

    // The target counts once per level, so a new game is needed before the banner can appear
    // again.
    manager->NewGame();
    manager->UpdateScore(1500);
    ASSERT_TRUE(Shown("StageClearBanner"));
    // Starts a level while the banner is still up, without waiting for it to run out.
    manager->StartGame(false);
    EXPECT_FALSE(Shown("StageClearBanner")) << "a new level takes it away";
}

TEST_F(GlimmerGameSceneTest, ANewGameStartsOnAClearBoardWithoutTheOldLevelsLeftovers) {
    StepSeconds(3.2f);  // the banner is gone, the target blinks until 5 s, the board is shown
    auto* grid = ai->GetGlimmerLevelGrid();
    auto* cell = grid->GetGemGridPosition(2, 3);
    // Nine gems give a floating score and also reach the praise tier of 8, so both kinds of
    // leftover exist when the new game starts.
    hub->TriggerMatchingStart(cell, 9, 0.1f);
    hub->TriggerMatchingComplete(cell, 9);
    ASSERT_FALSE(world().FindObjectsOfType<Corvane::PraiseUI>().empty());
    ASSERT_FALSE(world().FindObjectsOfType<Corvane::ScoreText>().empty());
    ASSERT_FALSE(world().FindObjectsOfType<Corvane::GemGridVisual>().empty());
    auto* hud = world().FindObjectOfType<Corvane::GlimmerUI>();
    auto* target = hud->targetScoreText->gameObject();
    StepSeconds(0.3f);
    // The target must be hidden right now, or the checks below could not show that the new game
    // brings it back.
    ASSERT_FALSE(target->activeSelf()) << "mid-blink";

    manager->NewGame();
    // One frame lets the removals take effect before the objects are counted.
    Step();
    EXPECT_TRUE(Shown("MissionBanner"));
    EXPECT_TRUE(world().FindObjectsOfType<Corvane::PraiseUI>().empty());
    EXPECT_TRUE(world().FindObjectsOfType<Corvane::ScoreText>().empty());
    EXPECT_TRUE(world().FindObjectsOfType<Corvane::GemGridVisual>().empty()) << "the old board is gone";
    // 100 frames are about 1.7 s, inside the 2 s banner, so the new level's own blink has not
    // begun and a hidden target could only come from the old one.
    for (int i = 0; i < 100; ++i) {  // through the stage banner: the old blink does not go on
        Step();
        // ASSERT stops at the first hidden frame, so one fault does not fill the log with up to a
        // hundred failures.
        ASSERT_TRUE(target->activeSelf()) << "frame " << i;
    }
}

}  // namespace
