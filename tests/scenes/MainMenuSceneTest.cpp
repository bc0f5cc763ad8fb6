/*
 * Drives the main menu headless and checks what a player would see, hear and get saved. A test
 * usually writes preferences, loads the menu, clicks objects by name and then compares the
 * collected state, the stored keys, the played clips and the logged analytics positions. Scene
 * changes made through the loader take a few frames, so tests step until the next scene is active
 * before looking anything up in it. Preferences, loader, audio, haptics and SDKs are process-wide,
 * which is why the fixture swaps in recorders before each test and clears them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "block/BackgroundManager.h"
#include "block/GameManager.h"
#include "block/MenuManager.h"
#include "block/Repository.h"
#include "classic/GlimmerManager.h"
#include "classic/GlimmerRepository.h"
#include "platform/core/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Audio.h"
#include "platform/core/Haptics.h"
#include "platform/core/Network.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/StateDump.h"
#include "platform/standins/LocalAdNetwork.h"
#include "platform/standins/SampleAdOverlay.h"
#include "scenes/Scenes.h"
#include "scenes/ServiceFacades.h"
#include "services/AdsController.h"
#include "services/Analytic.h"
#include "services/AudioManager.h"
#include "shell/GlobalSettings.h"
#include "shell/Loader.h"
#include "shell/TimeRushLockUI.h"
#include "support/FakeAdsSdk.h"
#include "support/FakeAnalyticsSdk.h"
#include "support/PresentationFixture.h"
#include "shell/TimeRushIntroUI.h"
#include "timerush/GrowupAI.h"
#include "timerush/TimeRushManager.h"
#include "timerush/TimeRushRepository.h"
#include "timerush/TimeRushUI.h"
#include "platform/core/Time.h"

namespace {

using namespace Corvane;
using Engine::PreferenceStore;

// The real main menu, headless, pressed where a player would press.
class MainMenuSceneTest : public Testing::PresentationFixture {
protected:
    // The base fixture goes first, then the static services are cleared, then the recorders go in.
    // All of this has to precede the first scene load, because the menu starts its music on
    // loading and a test counts that play.
    void SetUp() override {
        PresentationFixture::SetUp();
        GlobalSettings::ResetForTests();
        Loader::ResetForTests();
        AdsController::ResetForTests();
        Analytic::ResetForTests();
        Engine::Network::SetReachable(true);
        auto recording = std::make_unique<Engine::RecordingAudio>();
        // The raw pointer is taken before the move, since the move leaves the unique_ptr empty.
        // The audio service owns the recorder from then on; the test just reads through the
        // pointer.
        audio = recording.get();
        Engine::Audio::Set(std::move(recording));
        auto haptics = std::make_unique<Engine::RecordingHaptics>();
        vibrations = haptics.get();
        Engine::Haptics::Set(std::move(haptics));
        analytics = Engine::AnalyticsSdk::Install<Testing::FakeAnalyticsSdk>();
        ads = Engine::AdsSdk::Install<Testing::FakeAdsSdk>();
        Analytic::analyticsEnabled = true;
        RegisterAllScenes();
    }
    // The base fixture is torn down first, while the recorders and fakes are still installed.
    // After that the fixture's raw pointers must not be used. The debug menu is switched off here
    // because one test turns it on and the switch would carry over into the next.
    void TearDown() override {
        PresentationFixture::TearDown();
        GlobalSettings::ResetForTests();
        Loader::ResetForTests();
        AdsController::ResetForTests();
        Analytic::ResetForTests();
        AudioManager::ResetForTests();
        SetDebugMenuEnabled(false);
        Engine::Audio::ResetForTests();
        Engine::Haptics::ResetForTests();
        Engine::AnalyticsSdk::SetCurrent(nullptr);
        Engine::AdsSdk::SetCurrent(nullptr);
    }
    // Preferences that the menu should show must be written before this call. The load is
    // immediate and bypasses the loading scene, so one frame is enough afterwards.
    void Open() {
        world().LoadSceneImmediate("MainMenuScene");
        Step();
    }
    // Steps until the loading scene has handed over.
    std::string Arrive() {
        // Returns the name of whatever scene is active after three frames, so a handover that did
        // not happen shows up in the failed comparison as the wrong name.
        Step(3);
        return world().GetActiveScene().name;
    }
    // Takes a new snapshot at each call; a stored result does not follow later clicks. A key
    // missing from it reads as null, so the expectation fails instead of throwing.
    nlohmann::json Menu() { return Engine::CollectState()["menu"]; }
    // The list grows over the whole test, across scene changes, so an expected list must include
    // the presses of earlier visits in order.
    std::vector<std::string> Positions() const { return analytics->TextValues("position"); }
    // Counts muted plays too: music restarted with the music switched off still adds one. The
    // comparison yields 0 or 1, which is added up.
    int Count(const std::string& clip) const {
        int n = 0;
        for (auto& v : audio->plays()) n += v.clip == clip;
        return n;
    }

    Engine::RecordingAudio* audio = nullptr;
    Engine::RecordingHaptics* vibrations = nullptr;
    Testing::FakeAnalyticsSdk* analytics = nullptr;
    Testing::FakeAdsSdk* ads = nullptr;
};

// With no stored progress there is nothing to continue, so one click leads to stage 1 without a
// dialog. The logged position is "classic.popup" here, but "classic.new" when the dialog does
// open.
TEST_F(MainMenuSceneTest, FreshDataFolderGoesStraightIntoClassic) {
    Open();
    auto menu = Menu();
    EXPECT_EQ(menu["classicCaption"], "Classic");
    EXPECT_EQ(menu["bestText"], "BEST 0");
    EXPECT_EQ(menu["progressText"], "0/16000");
    EXPECT_EQ(menu["timeRushLocked"], true);
    EXPECT_EQ(menu["music"], true);
    EXPECT_EQ(menu["sound"], true);
    EXPECT_EQ(Count("music"), 1);  // the menu has its music
    ClickObject("ClassicButton");
    EXPECT_EQ(Positions(), std::vector<std::string>{"classic.popup"});
    EXPECT_EQ(Count("ui_click"), 1);
    EXPECT_EQ(Arrive(), "GlimmerGameScene");
    EXPECT_EQ(world().FindObjectOfType<GlimmerManager>()->GetLevel(), 1);
}

TEST_F(MainMenuSceneTest, StoredProgressOffersContinueOrANewGameAfterTheInterstitial) {
    // Stage, score and best all differ from a new game's values, so continuing (4, 2300) and
    // starting over (1, 0) can be told apart below.
    PreferenceStore::SetInt(GlimmerRepository::KEY_LEVEL, 4);
    PreferenceStore::SetInt(GlimmerRepository::KEY_SCORE, 2300);
    PreferenceStore::SetInt(GlimmerRepository::KEY_BEST_SCORE, 9100);
    Open();
    // The three escaped bytes are an en dash in UTF-8. A hex escape swallows every hex digit that
    // follows, and the space after it ends the last one.
    EXPECT_EQ(Menu()["classicCaption"], "Continue \xE2\x80\x93 Stage 4");
    EXPECT_EQ(Menu()["bestText"], "BEST 9100");
    ClickObject("ClassicButton");
    EXPECT_EQ(Menu()["continueDialogShown"], true);
    StepSeconds(0.3f);  // the panel pops in
    ClickObject("ContinueButton");
    EXPECT_EQ(Arrive(), "GlimmerGameScene");
    auto* manager = world().FindObjectOfType<GlimmerManager>();
    EXPECT_EQ(manager->GetLevel(), 4);
    EXPECT_EQ(manager->GetScore(), 2300);

    // This goes through the loading scene, unlike the immediate load in Open, so it needs the wait
    // that follows.
    Loader::Load(Loader::Scene::MainMenuScene);
    EXPECT_EQ(Arrive(), "MainMenuScene");
    Step(60);  // the sample network has its interstitial ready
    // Must be set before New Game is pressed, because that press is what requests the
    // interstitial.
    ads->interstitialReady = true;
    ClickObject("ClassicButton");
    StepSeconds(0.3f);
    ClickObject("ContinueNewGameButton");
    EXPECT_EQ(ads->Count("ShowInterstitial"), 1);
    EXPECT_EQ(Menu()["continueDialogShown"], false);
    EXPECT_EQ(PreferenceStore::GetInt(GlimmerRepository::KEY_LEVEL, 0), 4) << "nothing is lost before the ad ends";
    // Raising the closed event by hand plays the part of the ad ending. The press before it hid
    // the dialog and showed the ad but left stage 4 stored; the new game starts from this event.
    ads->onInterstitialAdClosed.Raise(Engine::AdInfo{"interstitial", "fake", "sample"});
    EXPECT_EQ(Arrive(), "GlimmerGameScene");
    // The earlier manager belonged to a scene that has since been replaced, so it is looked up
    // again. Stage and score start over while the best of 9100 survives.
    manager = world().FindObjectOfType<GlimmerManager>();
    EXPECT_EQ(manager->GetLevel(), 1);
    EXPECT_EQ(manager->GetScore(), 0);
    EXPECT_EQ(GlimmerRepository::Instance().GetBestScore(), 9100);
    EXPECT_EQ(Positions(), (std::vector<std::string>{"classic.new", "popup.continue", "classic.new", "popup.newgame"}));
}

TEST_F(MainMenuSceneTest, BackClosesTheOpenDialogOrAdBeforeItQuits) {
    PreferenceStore::SetInt(GlimmerRepository::KEY_LEVEL, 4);
    Open();
    // Press and release get a frame each, so the key is up again before the next press and each
    // call counts as a separate press.
    auto press = [this](Engine::KeyCode key) {
        Queue([key] { Engine::Input::PressKey(key); });
        Step();
        Queue([key] { Engine::Input::ReleaseKey(key); });
        Step();
    };
    // Both keys must behave alike. The dialog is opened again in each round because the previous
    // round closed it.
    for (Engine::KeyCode key : {Engine::KeyCode::Escape, Engine::KeyCode::Back}) {
        ClickObject("ClassicButton");
        ASSERT_EQ(Menu()["continueDialogShown"], true);
        press(key);
        EXPECT_EQ(Menu()["continueDialogShown"], false) << "the dialog closes first";
        EXPECT_FALSE(Engine::Application::IsQuitRequested());
        EXPECT_EQ(world().GetActiveScene().name, "MainMenuScene");
    }

    // An interstitial stays up through its countdown; then the back key closes it.
    Engine::LocalAdNetwork network;
    // The first Escape comes right after the ad opens and changes nothing: the ad stays and no
    // quit is requested. After 2.5 seconds the same key closes it, and a third press finally
    // reaches the menu.
    Engine::SampleAdOverlay* ad = Engine::SampleAdOverlay::Show(network, {false, 2, {}});
    press(Engine::KeyCode::Escape);
    EXPECT_EQ(Engine::SampleAdOverlay::Current(), ad);
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    StepSeconds(2.5f);
    press(Engine::KeyCode::Escape);
    EXPECT_EQ(Engine::SampleAdOverlay::Current(), nullptr);
    EXPECT_FALSE(Engine::Application::IsQuitRequested()) << "that press closed the ad only";

    press(Engine::KeyCode::Escape);
    EXPECT_TRUE(Engine::Application::IsQuitRequested()) << "with nothing open it quits";
    // The request is static state that would otherwise still be set when the next test checks it.
    Engine::Application::ClearQuitRequest();
}

TEST_F(MainMenuSceneTest, ReachingTheThresholdCongratulatesOnceThenUnlocks) {
    // Exactly 16000 counts as reached; a later test stores 15999 and stays locked.
    PreferenceStore::SetInt(GlimmerRepository::KEY_BEST_SCORE, 16000);
    Open();
    EXPECT_EQ(Menu()["congratulationShown"], true);
    EXPECT_EQ(Menu()["timeRushLocked"], true);
    // Both keys are already stored while the dialog is open and the button still looks locked. The
    // unlock therefore does not depend on the player dismissing the dialog.
    EXPECT_EQ(PreferenceStore::GetInt(TimeRushLockManagerUI::KEY_IS_TIMERUSH_UNLOCK, 0), 1);
    EXPECT_EQ(PreferenceStore::GetInt(TimeRushLockManagerUI::KEY_SHOW_CONGRATULATION, 0), 1);
    StepSeconds(0.6f);  // also the panel's pop
    EXPECT_EQ(Count("level_up"), 1);  // the fanfare, 0.5 s after it opened
    // The whole list is compared, so a second vibration would fail as well as a missing one.
    EXPECT_EQ(vibrations->vibrations, std::vector<int>{30});
    ClickObject("CongratulationContinueButton");
    StepSeconds(0.6f);
    EXPECT_EQ(Menu()["congratulationShown"], false);
    EXPECT_EQ(Menu()["timeRushLocked"], false);
    auto* rush = world().FindObjectOfType<TimeRushButtonUI>();
    // The visit that dismisses the dialog plays the unlocking state; a later visit starts in
    // "unlocked" and skips that transition.
    EXPECT_EQ(rush->animator->currentState(), "unlocking");

    // Going through another scene rebuilds the menu from the stored keys. The best is still 16000,
    // so it is the stored keys that keep the congratulation from opening again.
    Loader::Load(Loader::Scene::GlimmerGameScene);
    Arrive();
    Loader::Load(Loader::Scene::MainMenuScene);
    EXPECT_EQ(Arrive(), "MainMenuScene");
    EXPECT_EQ(Menu()["congratulationShown"], false);
    EXPECT_EQ(Menu()["timeRushLocked"], false);
    EXPECT_EQ(world().FindObjectOfType<TimeRushButtonUI>()->animator->currentState(), "unlocked");
    ClickObject("TimeRushButton");
    // Checks the requested target without waiting for the scene itself to load.
    EXPECT_EQ(Loader::targetScene, Loader::Scene::TimeRushGameScene);
}

TEST_F(MainMenuSceneTest, BelowTheThresholdTheLockedButtonOnlyShowsTheHint) {
    // One point short of the threshold, the closest value that must stay locked.
    PreferenceStore::SetInt(GlimmerRepository::KEY_BEST_SCORE, 15999);
    Open();
    EXPECT_EQ(Menu()["progressText"], "15999/16000");
    ClickObject("TimeRushButton");
    Step(5);
    auto menu = Menu();
    EXPECT_EQ(menu["lockTipsShown"], true);
    EXPECT_EQ(world().GetActiveScene().name, "MainMenuScene");
    const nlohmann::json state = Engine::CollectState();
    for (auto& b : state["buttons"]) EXPECT_NE(b["name"], "MoreGamesButton");
    EXPECT_EQ(Positions(), std::vector<std::string>{"timerush.lock"});
}

TEST_F(MainMenuSceneTest, TheLockedButtonShakesOnEntryOnlyWithFullMotion) {
    PreferenceStore::SetInt(GlimmerRepository::KEY_BEST_SCORE, 100);
    // The setting is written before each load so the new menu starts with it. A best of 100 keeps
    // the button locked in both passes.
    for (bool reduced : {true, false}) {
        PreferenceStore::SetInt("setting_motion", reduced ? 0 : 1);
        world().LoadSceneImmediate("MainMenuScene");
        auto* button = world().Find("TimeRushButton")->GetComponent<Engine::RectTransform>();
        auto* padlock = world().Find("TimeRushPadlock");
        // Read before the first frame, so it is the resting position from which the shake is
        // measured.
        const float restX = button->anchoredPosition.x;
        float farthest = 0, biggest = 0;
        // The peak over 40 frames is kept because a shake swings back through its resting place,
        // where a single sample could miss it. An exact zero in the reduced pass means it did not
        // move in any frame.
        for (int frame = 0; frame < 40; ++frame) {
            Step();
            farthest = std::max(farthest, std::abs(button->anchoredPosition.x - restX));
            biggest = std::max(biggest, padlock->transform.localScale.x);
        }
        ASSERT_EQ(Menu()["timeRushLocked"], true);
        if (reduced) {
            EXPECT_EQ(farthest, 0.f) << "no shake with motion reduced";
            EXPECT_FLOAT_EQ(biggest, 1.f) << "no padlock pop with motion reduced";
        } else {
            EXPECT_GT(farthest, 3.f) << "the shake says locked";
        }
    }
}

TEST_F(MainMenuSceneTest, SwitchesAreHeardAndCarryIntoTheGame) {
    Open();
    ClickObject("SettingButton_sound");  // the click sounds before the effects go off
    EXPECT_FALSE(audio->plays().back().mute);
    EXPECT_EQ(audio->plays().back().clip, "ui_click");
    ClickObject("SettingButton_music");  // the music restarts muted, the click is muted too
    // One play from opening the menu and one from this switch; the game scene adds the third
    // below.
    EXPECT_EQ(Count("music"), 2);
    EXPECT_EQ(Menu()["music"], false);
    EXPECT_EQ(Menu()["sound"], false);
    ClickObject("ClassicButton");
    Arrive();
    // The loop keeps the last match, which is the music started by the game scene. The pointer is
    // used before another frame can add a play.
    const Engine::SilentAudio::Voice* music = nullptr;
    for (auto& v : audio->plays())
        if (v.clip == "music") music = &v;
    ASSERT_EQ(Count("music"), 3);
    EXPECT_TRUE(music->mute);
    ClickObject("PauseButton");  // refused during the stage banner: wait for it
    StepSeconds(3.2f);
    ClickObject("PauseButton");
    StepSeconds(0.3f);
    ClickObject("SettingButton_sound");
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(PreferenceStore::GetInt("setting_sound", -1), 1);
    EXPECT_EQ(audio->plays().back().clip, "ui_click");
    EXPECT_FALSE(audio->plays().back().mute);  // heard again
}

TEST_F(MainMenuSceneTest, OnceOpenTheTimeRushButtonShowsItsOwnBest) {
    PreferenceStore::SetInt(TimeRushLockManagerUI::KEY_IS_TIMERUSH_UNLOCK, 1);
    PreferenceStore::SetInt(TimeRushRepository::KEY_BEST_SCORE, 1230);
    // The two modes get different bests, so the caption reveals which one it was taken from.
    PreferenceStore::SetInt(GlimmerRepository::KEY_BEST_SCORE, 20000);
    Open();
    EXPECT_EQ(Menu()["timeRushLocked"], false);
    EXPECT_EQ(Menu()["progressText"], "BEST 1230");
    // Unlocked at this visit: the progress shows until the congratulation is dismissed.
    PreferenceStore::DeleteKey(TimeRushLockManagerUI::KEY_IS_TIMERUSH_UNLOCK);
    world().LoadSceneImmediate("MainMenuScene");
    Step();
    EXPECT_EQ(Menu()["progressText"], "20000/16000");
    StepSeconds(0.6f);
    ClickObject("CongratulationContinueButton");
    StepSeconds(0.6f);
    EXPECT_EQ(Menu()["progressText"], "BEST 1230");
}

// The block puzzle from the menu and back: its pause saves on the way out and the next visit
// restores that game once; Restart asks first; the end panel leads back to the menu as well.
TEST_F(MainMenuSceneTest, TheBlockPuzzleIsReachedFromTheMenuAndLeftThroughItsPauseWithItsGameKept) {
    // The repository is a shared instance, so it is dropped before the best score is stored,
    // keeping an earlier test's copy from hiding the 460.
    Repository::ResetInstance();
    PreferenceStore::SetInt(Repository::KEY_BEST_SCORE, 460);
    Open();
    auto* best = world().Find("BlocksBestLabel");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->GetComponent<Engine::UI::Text>()->text, "BEST 460");
    ClickObject("BlocksButton");
    EXPECT_EQ(Count("ui_click"), 1);
    EXPECT_EQ(Arrive(), "BlockPuzzleScene");
    EXPECT_EQ(Positions(), std::vector<std::string>{"blocks"});

    auto* manager = world().FindObjectOfType<GameManager>();
    ASSERT_NE(manager, nullptr);
    // Score, step and one board cell are set directly to values a new game would not have, so a
    // restored game cannot be mistaken for a new one.
    manager->SetScore(60);
    manager->Step = 4;
    manager->backgroundManager->SetGridValue(2, 5, 1);
    // Type and rotation are copied out as numbers because the pieces themselves go away with the
    // scene.
    std::vector<std::pair<int, int>> tray;
    for (Block* piece : manager->CurrentBlocks()) tray.push_back({piece->TypeIndex, piece->RotateCount});
    // An object that is not found counts as hidden, and one with an inactive parent does too.
    auto shown = [&](const char* name) {
        auto* o = world().Find(name);
        return o && o->activeInHierarchy();
    };
    ClickObject("PauseButton");
    StepSeconds(0.3f);
    // Restart asks; keeping on leaves the game as it was.
    ClickObject("PauseRestartButton");
    ASSERT_TRUE(shown("PauseConfirm"));
    StepSeconds(0.3f);
    ClickObject("PauseCancelButton");
    EXPECT_FALSE(shown("PauseConfirm"));
    EXPECT_TRUE(shown("PauseDialog"));
    EXPECT_EQ(manager->Score(), 60);
    manager->SetScore(80);  // after the pause's own save: leaving saves again
    ClickObject("PauseMainMenuButton");
    EXPECT_EQ(Arrive(), "MainMenuScene");
    EXPECT_TRUE(std::filesystem::exists(dataDir / "normal" / "blocks.csv"));
    // Finding 80 and not 60 shows that leaving wrote the score again. The test finds the score in
    // the preferences and the saved game's file in the data folder.
    EXPECT_EQ(PreferenceStore::GetInt("pauseScore"), 80);

    ClickObject("BlocksButton");
    EXPECT_EQ(Arrive(), "BlockPuzzleScene");
    // The scene was loaded anew, so the old manager pointer is replaced before the restored score,
    // step, cell and tray are compared.
    manager = world().FindObjectOfType<GameManager>();
    EXPECT_EQ(manager->Score(), 80);
    EXPECT_EQ(manager->Step, 4);
    EXPECT_EQ(manager->backgroundManager->GetGridValue(2, 5), 1);
    std::vector<std::pair<int, int>> restored;
    for (Block* piece : manager->CurrentBlocks()) restored.push_back({piece->TypeIndex, piece->RotateCount});
    EXPECT_EQ(restored, tray);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "normal" / "blocks.csv")) << "a save is restored once";

    ClickObject("PauseButton");
    StepSeconds(0.3f);
    ClickObject("PauseRestartButton");
    StepSeconds(0.3f);
    ClickObject("PauseConfirmButton");
    EXPECT_FALSE(shown("PauseDialog"));
    // Confirming drops the restored game: the score and the marked cell both go back to 0.
    EXPECT_EQ(manager->Score(), 0);
    EXPECT_EQ(manager->backgroundManager->GetGridValue(2, 5), 0);

    // The end panel keeps the board in view (nothing covers its middle) and leads to the menu.
    manager->OnGameOver();
    StepSeconds(1.2f);
    ASSERT_TRUE(shown("GameOverPanel"));
    // The board's world position is converted to screen coordinates so the UI can be asked what
    // lies on top there. The panel itself or its backdrop may be hit, but none of the panel's
    // contents.
    Engine::Vector3 boardCentre = Engine::Camera::main()->WorldToScreenPoint(manager->backgroundManager->transform().position());
    Engine::GameObject* hit = Engine::EventSystem::Raycast({boardCentre.x, boardCentre.y});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->name == "GameOverPanel" || hit->name == "Backdrop") << hit->name << " covers the board";
    ClickObject("GameOverMainMenuButton");
    EXPECT_EQ(Arrive(), "MainMenuScene");
}

// The first entry into time rush from the menu explains the mode on a card while game time
// stands still; once closed it never shows again, and a run started in the scene skips it. The
// stage bar says how far the stage is.
TEST_F(MainMenuSceneTest, TheFirstEntryIntoTimeRushShowsACardWhileTimeStandsStill) {
    // Storing the unlock opens the button without a congratulation in the way.
    PreferenceStore::SetInt(TimeRushLockManagerUI::KEY_IS_TIMERUSH_UNLOCK, 1);
    Open();
    ClickObject("TimeRushButton");
    EXPECT_EQ(Arrive(), "TimeRushGameScene");
    auto shown = [&](const char* name) {
        auto* o = world().Find(name);
        return o && o->activeInHierarchy();
    };
    ASSERT_TRUE(shown("TimeRushIntro"));
    auto* growth = world().FindObjectOfType<GrowupAI>();
    ASSERT_NE(growth, nullptr);
    // Stepping 3 seconds runs frames, yet game time must be exactly unchanged, so no tolerance is
    // used. The growth cells must all still be null too, meaning nothing started growing under the
    // card.
    const double before = Engine::Time::time;
    StepSeconds(3);
    EXPECT_EQ(Engine::Time::time, before) << "game time stands still under the card";
    int grown = 0;
    const nlohmann::json state = Engine::CollectState();  // a range over a temporary's member would outlive it
    for (auto& cell : state["timerush"]["growth"]) grown += !cell.is_null();
    EXPECT_EQ(grown, 0);
    ClickObject("TimeRushIntroButton");
    EXPECT_FALSE(shown("TimeRushIntro"));
    EXPECT_EQ(PreferenceStore::GetInt(TimeRushIntroUI::KEY_INTRO_SHOWN, 0), 1);
    StepSeconds(1);
    // The margin of 0.1 seconds allows for frame rounding and for when the clock starts again
    // after the click.
    EXPECT_GT(Engine::Time::time, before + 0.9);
    auto* bar = world().FindObjectOfType<StageProgressUI>();
    ASSERT_TRUE(bar && bar->progressText);
    EXPECT_EQ(bar->progressText->text, "0 / 100");
    // Setting the score directly shows that the bar follows it on the next frame, from "0 / 100"
    // to "60 / 100".
    world().FindObjectOfType<TimeRushManager>()->score = 60;
    Step();
    EXPECT_EQ(bar->progressText->text, "60 / 100");

    Loader::Load(Loader::Scene::MainMenuScene);
    Arrive();
    ClickObject("TimeRushButton");
    EXPECT_EQ(Arrive(), "TimeRushGameScene");
    EXPECT_FALSE(shown("TimeRushIntro")) << "once is enough";

    // Removing the key takes away the reason the second visit skipped the card. With the loader
    // reset and the scene loaded directly, what is left to suppress it is that the run did not
    // come from the menu.
    PreferenceStore::DeleteKey(TimeRushIntroUI::KEY_INTRO_SHOWN);
    Loader::ResetForTests();
    world().LoadSceneImmediate("TimeRushGameScene");
    Step();
    EXPECT_FALSE(shown("TimeRushIntro")) << "a run started in the scene plays at once";
}

TEST_F(MainMenuSceneTest, BackgroundGemsDriftSlowlyAroundTheirPlaces) {
    Open();
    auto* gem = world().Find("Decor_red")->GetComponent<Engine::RectTransform>();
    const Engine::Vector2 start = gem->anchoredPosition;
    float farthest = 0, fastest = 0;
    Engine::Vector2 last = start;
    // 720 frames, or 12 seconds at 60 frames a second, give the slow drift time to get well away
    // from its start.
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step();
        const Engine::Vector2 now = gem->anchoredPosition;
        farthest = std::max(farthest, std::hypot(now.x - start.x, now.y - start.y));
        // The distance covered in one frame times 60 is the speed per second, so the limit of 20
        // allows about a third of a unit per frame.
        fastest = std::max(fastest, std::hypot(now.x - last.x, now.y - last.y) * 60);
        last = now;
    }
    EXPECT_GT(farthest, 8.f);   // it moves
    EXPECT_LT(farthest, 40.f);  // around where it was placed
    EXPECT_LT(fastest, 20.f);   // slowly: under 20 canvas units a second
}

TEST_F(MainMenuSceneTest, TheMotionSwitchStillsTheBackgroundGems) {
    Open();
    auto* gem = world().Find("Decor_red")->GetComponent<Engine::RectTransform>();
    StepSeconds(1);
    ClickObject("SettingButton_motion");
    EXPECT_EQ(PreferenceStore::GetInt("setting_motion", -1), 0);
    EXPECT_EQ(Menu()["motion"], false);
    // One frame passes before the resting position is read, so that the switch has taken effect on
    // the gem.
    Step();
    const Engine::Vector2 rest = gem->anchoredPosition;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        Step();
        // An assertion ends the test at the first frame that moves, instead of reporting up to 180
        // of them. The comparison is exact because a stilled gem must not creep at all.
        ASSERT_EQ(gem->anchoredPosition.x, rest.x);
        ASSERT_EQ(gem->anchoredPosition.y, rest.y);
    }
    ClickObject("SettingButton_motion");
    EXPECT_EQ(Menu()["motion"], true);
    StepSeconds(1);
    EXPECT_NE(gem->anchoredPosition.x, rest.x);  // drifting again
}

TEST_F(MainMenuSceneTest, TheDeveloperShortcutNeedsItsSwitch) {
    Open();
    EXPECT_EQ(world().Find("DebugTimeRushButton"), nullptr);
    // The menu loaded earlier lacks the button, so the scene is loaded again after switching it
    // on.
    SetDebugMenuEnabled(true);
    world().LoadSceneImmediate("MainMenuScene");
    Step();
    ClickObject("DebugTimeRushButton");
    // No unlock is stored in this test, so the shortcut reaches time rush without the score
    // threshold.
    EXPECT_EQ(Loader::targetScene, Loader::Scene::TimeRushGameScene);
}

}  // namespace
