/*
 * Builds the menu's components from bare objects, presses their buttons and reads the results: the
 * scene asked of Loader, the stored preferences, which dialogs are visible and the positions sent
 * to the fake analytics. MainMenuUITest holds the shared resets and the classic part;
 * TimeRushLockTest inherits it and adds the time-rush lock. Much of this state is global, so
 * scores and flags are stored first, then the objects are built, then buttons are pressed. Tests
 * that loop over cases repeat the resets, because SetUp runs once per test and not once per case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/GlimmerRepository.h"
#include "platform/core/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Network.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/UI.h"
#include "services/AdsController.h"
#include "services/Analytic.h"
#include "shell/GlobalSettings.h"
#include "shell/Loader.h"
#include "shell/MainMenuUI.h"
#include "shell/TimeRushLockUI.h"
#include "support/FakeAdsSdk.h"
#include "support/FakeAnalyticsSdk.h"
#include "support/WorldFixture.h"

namespace {

using namespace Corvane;
using Engine::GameObject;
using Engine::PreferenceStore;
using Engine::UI::Button;

// The menu's components on hand-made objects, pressed through their buttons.
class MainMenuUITest : public Testing::WorldFixture {
protected:
    // Analytics is switched on after the resets so that they can't undo it, and GlobalSettings is
    // created last, in the world the base fixture has just prepared.
    void SetUp() override {
        WorldFixture::SetUp();
        Loader::ResetForTests();
        GlobalSettings::ResetForTests();
        AdsController::ResetForTests();
        Analytic::ResetForTests();
        analytics = Engine::AnalyticsSdk::Install<Testing::FakeAnalyticsSdk>();
        Analytic::analyticsEnabled = true;
        settings = GameObject::Create("GlobalSettings")->AddComponent<GlobalSettings>();
    }
    // The ads SDK is cleared here as well because a failed ASSERT leaves a test before its own
    // clean-up. The URL handler must go since it refers to a local variable of the test that set
    // it.
    void TearDown() override {
        WorldFixture::TearDown();
        GlobalSettings::ResetForTests();
        AdsController::ResetForTests();
        Analytic::ResetForTests();
        Loader::ResetForTests();
        Engine::AnalyticsSdk::SetCurrent(nullptr);
        Engine::AdsSdk::SetCurrent(nullptr);
        Engine::Application::openURLHandler = nullptr;
    }

    static Button* NewButton(const std::string& name, Engine::Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Button>();
    }
    std::vector<std::string> Positions() const { return analytics->TextValues("position"); }
    // The classic button, the more-games button and the continue dialog.
    void BuildClassicPart() {
        classic = NewButton("ClassicButton");
        moreGames = NewButton("MoreGamesButton");
        dialog = GameObject::Create("ContinueDialog");
        backdrop = NewButton("ContinueBackdrop", &dialog->transform);
        newGame = NewButton("ContinueNewGameButton", &dialog->transform);
        continueButton = NewButton("ContinueButton", &dialog->transform);
        dialog->AddComponentWith<ContinueDialogUI>([&](ContinueDialogUI& d) {
            d._backgroundButton = backdrop;
            d._newGameButton = newGame;
            d._continueButton = continueButton;
        });
        GameObject::Create("GamePlayModeUI")->AddComponentWith<GamePlayModeUI>([&](GamePlayModeUI& g) {
            g.classicButton = classic;
            g.moreGameButton = moreGames;
            g.continueDialog = dialog;
        });
        Step();
    }
    // Writes the keys directly instead of through GlimmerRepository, so the code under test has to
    // read the values back from the store.
    void StoreProgress(int level, int score) {
        PreferenceStore::SetInt(GlimmerRepository::KEY_LEVEL, level);
        PreferenceStore::SetInt(GlimmerRepository::KEY_SCORE, score);
    }
    // Compares the requested scene, not the active one, so it can be checked as soon as a press
    // returns.
    bool Loading(Loader::Scene scene) const { return Loader::targetScene == scene; }

    Testing::FakeAnalyticsSdk* analytics = nullptr;
    GlobalSettings* settings = nullptr;
    Button *classic = nullptr, *moreGames = nullptr, *backdrop = nullptr, *newGame = nullptr, *continueButton = nullptr;
    GameObject* dialog = nullptr;
};

TEST_F(MainMenuUITest, ClassicGoesStraightInWithoutProgressElseAsks) {
    struct Case {
        int storedLevel;  // 0: none stored
        const char* position;
        bool dialogShown;
    };
    // Level 1 counts as no progress even with a score of 500 stored beside it, so 2 is the lowest
    // level here that brings up the question.
    for (const Case& c : {Case{0, "classic.popup", false}, Case{1, "classic.popup", false}, Case{2, "classic.new", true},
                          Case{9, "classic.new", true}}) {
        SCOPED_TRACE(c.storedLevel);
        // SetUp covered the first case only. The events are cleared too, because the list of
        // positions is compared as a whole.
        Engine::World::Reset();
        Loader::ResetForTests();
        GlobalSettings::ResetForTests();
        analytics->events.clear();
        PreferenceStore::DeleteAll();
        if (c.storedLevel) StoreProgress(c.storedLevel, 500);
        BuildClassicPart();
        EXPECT_FALSE(dialog->activeSelf());  // the dialog hides itself on create
        ASSERT_TRUE(classic->Press());
        EXPECT_EQ(Positions(), std::vector<std::string>{c.position});
        EXPECT_EQ(dialog->activeSelf(), c.dialogShown);
        EXPECT_EQ(Loading(Loader::Scene::GlimmerGameScene), !c.dialogShown);
    }
}

// Level 4 makes the classic button ask first. The backdrop closes the dialog without logging a
// position, so the final list has "classic.new" twice, once for each opening, and then
// "popup.continue".
TEST_F(MainMenuUITest, ContinueKeepsTheProgressAndTheBackdropOnlyCloses) {
    StoreProgress(4, 2300);
    BuildClassicPart();
    classic->Press();
    ASSERT_TRUE(backdrop->Press());
    EXPECT_FALSE(dialog->activeSelf());
    // LoadingScene is what the target holds after Loader's reset, so here it stands for no
    // request.
    EXPECT_EQ(Loader::targetScene, Loader::Scene::LoadingScene);  // nothing loads
    classic->Press();
    ASSERT_TRUE(continueButton->Press());
    EXPECT_TRUE(Loading(Loader::Scene::GlimmerGameScene));
    EXPECT_EQ(GlimmerRepository::Instance().GetLevel(), 4);
    EXPECT_EQ(GlimmerRepository::Instance().GetScore(), 2300);
    EXPECT_EQ(Positions(), (std::vector<std::string>{"classic.new", "classic.new", "popup.continue"}));
}

// The ad decides when the game loads, not whether it does: with no controller or no ready ad it
// loads within the press, otherwise it waits for the closed or failed event. Level 3 and score
// 1200 are erased in each case, while the best score of 9000 stays.
TEST_F(MainMenuUITest, NewGameStartsOverAfterTheInterstitialWhateverItDoes) {
    struct Case {
        const char* what;
        bool facade, ready, failShow;
    };
    for (const Case& c : {Case{"no ads facade", false, false, false}, Case{"no ad ready", true, false, false},
                          Case{"ad shown and closed", true, true, false}, Case{"ad fails to show", true, true, true}}) {
        SCOPED_TRACE(c.what);
        Engine::World::Reset();
        Loader::ResetForTests();
        GlobalSettings::ResetForTests();
        AdsController::ResetForTests();
        Engine::Network::SetReachable(true);
        // Installed before the controller is created, so that it is already the current SDK by
        // then. The first case gets it too, which leaves the missing controller as its only
        // difference from the second.
        auto* sdk = Engine::AdsSdk::Install<Testing::FakeAdsSdk>();
        sdk->interstitialReady = c.ready;
        if (c.facade) GameObject::Create("Ads")->AddComponent<AdsController>();
        StoreProgress(3, 1200);
        PreferenceStore::SetInt(GlimmerRepository::KEY_BEST_SCORE, 9000);
        BuildClassicPart();
        classic->Press();
        ASSERT_TRUE(newGame->Press());
        EXPECT_FALSE(dialog->activeSelf());
        // With an ad ready, the press must have asked for it exactly once and not yet requested
        // the game. Otherwise this block is skipped and the load is expected straight away.
        if (c.ready) {
            EXPECT_EQ(sdk->Count("ShowInterstitial"), 1);
            EXPECT_FALSE(Loading(Loader::Scene::GlimmerGameScene)) << "waits for the ad";
            Engine::AdInfo info{"interstitial", "fake", "sample"};
            if (c.failShow)
                sdk->onInterstitialAdShowFailed.Raise(Engine::AdError{520, "show failed"}, info);
            else
                sdk->onInterstitialAdClosed.Raise(info);
        }
        EXPECT_TRUE(Loading(Loader::Scene::GlimmerGameScene));
        EXPECT_FALSE(PreferenceStore::HasKey(GlimmerRepository::KEY_LEVEL));
        EXPECT_FALSE(PreferenceStore::HasKey(GlimmerRepository::KEY_SCORE));
        EXPECT_EQ(GlimmerRepository::Instance().GetBestScore(), 9000);
        Engine::AdsSdk::SetCurrent(nullptr);
    }
}

// The address is looked up on each press, so changing the environment variable between presses
// changes the result. The default gets a slash before the query, while the configured address,
// which already ends in one, gets no second.
TEST_F(MainMenuUITest, MoreGamesOpensThePublishersPageForThisGame) {
    BuildClassicPart();
    std::vector<std::string> opened;
    Engine::Application::openURLHandler = [&](const std::string& url) { opened.push_back(url); };
    moreGames->Press();
    ::setenv("GLIMMERLOOM_MORE_GAMES_URL", "https://games.test/more/", 1);
    moreGames->Press();
    ::setenv("GLIMMERLOOM_MORE_GAMES_URL", "file:///etc/passwd", 1);  // not a web page: the default
    moreGames->Press();
    ::unsetenv("GLIMMERLOOM_MORE_GAMES_URL");
    EXPECT_EQ(opened, (std::vector<std::string>{std::string(GamePlayModeUI::kDefaultMoreGamesAddress) + "/?id=com.corvane.glimmerloom",
                                                "https://games.test/more/?id=com.corvane.glimmerloom",
                                                std::string(GamePlayModeUI::kDefaultMoreGamesAddress) + "/?id=com.corvane.glimmerloom"}));
}

// The time-rush button with an animator that mirrors the lock state, the hint, and the
// congratulation dialog.
class TimeRushLockTest : public MainMenuUITest {
protected:
    // Scores and flags must be stored before this call and a GlobalSettings object must exist,
    // because the lock state and the dialog are settled by the time it returns. A second call
    // after World::Reset() replaces its object pointers but lets `shows` count on.
    void Build() {
        moreGames = NewButton("MoreGamesButton");
        auto* rush = GameObject::Create("TimeRushButton");
        rushButton = rush->AddComponent<Button>();
        animator = rush->AddComponent<Engine::Animator>();
        animator->AddState("unlocked", {"unlocked", 0.1f, false, {}, {}});
        animator->AddState("locked", {"locked", 0.1f, false, {}, {}});
        animator->AddState("unlocking", {"unlocking", 0.4f, false, {}, {}});
        // Two ways lead out of "locked": the trigger goes through "unlocking", while "lock"
        // turning false goes directly to "unlocked". The trigger's transition is added first, and
        // it is the one expected once the congratulation dialog has closed.
        animator->AddTransition("locked", "unlocking").WhenTrigger("unlocking");
        animator->AddTransition("Any", "locked").WhenBool("lock", true);
        animator->AddTransition("locked", "unlocked").WhenBool("lock", false);
        animator->AddTransition("unlocking", "unlocked").AfterClipEnds();
        tips = GameObject::Create("TimeRushLockTips");
        tips->SetActive(false);
        progress = GameObject::Create("Progress")->AddComponent<Engine::UI::Text>();
        button = rush->AddComponentWith<TimeRushButtonUI>([&](TimeRushButtonUI& b) {
            b.scoreText = progress;
            b.lockTips = tips;
            b.moreGameButton = moreGames;
            b.animator = animator;
        });
        auto* dialogObject = GameObject::Create("CongratulationDialog");
        congratulationContinue = NewButton("CongratulationContinueButton", &dialogObject->transform);
        congratulationBackdrop = NewButton("CongratulationBackdrop", &dialogObject->transform);
        dialogAnimator = dialogObject->AddComponent<Engine::Animator>();
        congratulation = dialogObject->AddComponentWith<CongratulationDialogUI>([&](CongratulationDialogUI& d) {
            d.continueButton = congratulationContinue;
            d.background = congratulationBackdrop;
            d.animator = dialogAnimator;
        });
        dialogObject->SetActive(false);  // authored hidden
        // Created last because it needs the button and the dialog and may open the dialog; hiding
        // the dialog after this point would undo that.
        GameObject::Create("TimeRushLockManagerUI")->AddComponentWith<TimeRushLockManagerUI>([&](TimeRushLockManagerUI& m) {
            m.congratulationDialogUI = congratulation;
            m.timeRushbuttonUI = button;
        });
        showSub = CongratulationDialogUI::OnShowCongratulation.Subscribe([this] { ++shows; });
        Step();
    }
    void Best(int score) { PreferenceStore::SetInt(GlimmerRepository::KEY_BEST_SCORE, score); }
    int Stored(const char* key) const { return PreferenceStore::GetInt(key, 0); }
    bool DialogShown() const { return congratulation->gameObject()->activeSelf(); }

    Button* rushButton = nullptr;
    Engine::Animator* animator = nullptr;
    Engine::Animator* dialogAnimator = nullptr;
    GameObject* tips = nullptr;
    Engine::UI::Text* progress = nullptr;
    TimeRushButtonUI* button = nullptr;
    CongratulationDialogUI* congratulation = nullptr;
    Button *congratulationContinue = nullptr, *congratulationBackdrop = nullptr;
    int shows = 0;
    Engine::Subscription showSub;
};

// A best score equal to the threshold is enough. The unlock is stored during Build(), but the
// button stays locked until the dialog has gone: closing takes 0.5 s, and only then does isLocked
// drop and the "unlocking" state begin.
TEST_F(TimeRushLockTest, ReachingTheThresholdUnlocksOnceWithTheCongratulationThenTheAnimation) {
    Best(16000);
    Build();
    EXPECT_EQ(Stored(TimeRushLockManagerUI::KEY_IS_TIMERUSH_UNLOCK), 1);
    EXPECT_EQ(Stored(TimeRushLockManagerUI::KEY_SHOW_CONGRATULATION), 1);
    EXPECT_EQ(progress->text, "16000/16000");
    EXPECT_TRUE(DialogShown());
    EXPECT_TRUE(dialogAnimator->GetBool("show"));
    EXPECT_TRUE(button->isLocked);  // locked until the player closes the dialog
    EXPECT_EQ(Positions(), std::vector<std::string>{"unlockpopup"});
    // 0.45 s falls just short of the half second and another 0.1 s goes past it, so the delay is
    // pinned between the two without relying on an exact frame. Closing is bracketed the same way
    // below.
    StepSeconds(0.45f);
    EXPECT_EQ(shows, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(shows, 1);  // 0.5 s after opening

    ASSERT_TRUE(congratulationContinue->Press());
    congratulationBackdrop->Press();  // a second close while closing changes nothing
    EXPECT_FALSE(dialogAnimator->GetBool("show"));
    StepSeconds(0.45f);
    EXPECT_TRUE(DialogShown());  // the close animation plays first
    EXPECT_TRUE(button->isLocked);
    StepSeconds(0.1f);
    EXPECT_FALSE(DialogShown());
    EXPECT_FALSE(button->isLocked);
    // The animator takes up the change on the next frame; the 0.5 s after that outlasts the 0.4 s
    // "unlocking" clip.
    Step();
    EXPECT_EQ(animator->currentState(), "unlocking");
    StepSeconds(0.5f);
    EXPECT_EQ(animator->currentState(), "unlocked");
    EXPECT_EQ(shows, 1);

    // The next visit: unlocked at once, no dialog, no animation.
    Engine::World::Reset();
    GlobalSettings::ResetForTests();
    // World::Reset() leaves the preferences alone, so both flags from the first visit are still
    // stored and only the objects have to be made again.
    settings = GameObject::Create("GlobalSettings")->AddComponent<GlobalSettings>();
    Build();
    EXPECT_FALSE(button->isLocked);
    EXPECT_FALSE(DialogShown());
    Step(2);
    EXPECT_EQ(animator->currentState(), "unlocked");
    ASSERT_TRUE(rushButton->Press());
    EXPECT_TRUE(Loading(Loader::Scene::TimeRushGameScene));
    EXPECT_EQ(Positions().back(), "timerush.unlock");
}

// One point short of 16000. The button can still be pressed while locked, but the press swaps the
// more-games button for the hint instead of requesting a scene.
TEST_F(TimeRushLockTest, BelowTheThresholdALockedPressShowsTheHintAndStays) {
    Best(15999);
    Build();
    EXPECT_TRUE(button->isLocked);
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(progress->text, "15999/16000");
    Step();
    EXPECT_EQ(animator->currentState(), "locked");
    ASSERT_TRUE(rushButton->Press());
    EXPECT_TRUE(tips->activeSelf());
    EXPECT_FALSE(moreGames->gameObject()->activeSelf());
    EXPECT_EQ(Loader::targetScene, Loader::Scene::LoadingScene);
    EXPECT_EQ(Positions(), std::vector<std::string>{"timerush.lock"});
    EXPECT_EQ(Stored(TimeRushLockManagerUI::KEY_IS_TIMERUSH_UNLOCK), 0);
}

// A stored unlock flag holds even with a best score of 0 and doesn't bring up the dialog. The
// congratulation flag alone, with the threshold reached, unlocks without repeating the dialog and
// stores the missing unlock flag.
TEST_F(TimeRushLockTest, StoredFlagsDecideWhateverTheBestScore) {
    struct Case {
        const char* what;
        int unlockFlag, congratulationFlag, best;
        bool locked, dialog;
        int storedUnlock;
    };
    const Case cases[] = {
        {"unlocked earlier, progress cleared since", 1, 1, 0, false, false, 1},
        {"unlock flag without the congratulation flag", 1, 0, 0, false, false, 1},
        {"congratulation already seen, threshold reached", 0, 1, 16000, false, false, 1},
        {"a scene threshold of 9000", 0, 0, 9000, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::World::Reset();
        GlobalSettings::ResetForTests();
        PreferenceStore::DeleteAll();
        settings = GameObject::Create("GlobalSettings")->AddComponent<GlobalSettings>();
        // Must be set before Build(), where the best score is measured against it: 9000 meets the
        // last row's threshold but would miss 16000.
        settings->timerushUnlockScore = c.best == 9000 ? 9000 : 16000;
        if (c.unlockFlag) PreferenceStore::SetInt(TimeRushLockManagerUI::KEY_IS_TIMERUSH_UNLOCK, c.unlockFlag);
        if (c.congratulationFlag) PreferenceStore::SetInt(TimeRushLockManagerUI::KEY_SHOW_CONGRATULATION, c.congratulationFlag);
        Best(c.best);
        Build();
        EXPECT_EQ(button->isLocked, c.locked);
        EXPECT_EQ(DialogShown(), c.dialog);
        EXPECT_EQ(Stored(TimeRushLockManagerUI::KEY_IS_TIMERUSH_UNLOCK), c.storedUnlock);
        // Follows the stored flag and not the button: in the last row it is true while the button
        // is still locked behind the dialog.
        EXPECT_EQ(TimeRushLockManagerUI::IsTimeRushUnlock(), c.storedUnlock == 1);
    }
}

// Runs without the fixture, so it resets the world itself. The reset at the end also drops the
// button whose callback refers to the local `clicks`.
TEST(GamePlayModeUIButon, SetupLabelsAndWiresTheButton) {
    Engine::World::Reset();
    auto* o = GameObject::Create("ModeButton");
    auto* text = GameObject::Create("Label", &o->transform)->AddComponent<Engine::UI::Text>();
    auto* b = o->AddComponent<Button>();
    auto* modeButton = o->AddComponentWith<GamePlayModeUIButon>([&](GamePlayModeUIButon& m) {
        m.btnText = text;
        m.button = b;
    });
    int clicks = 0;
    modeButton->Setup("Classic", [&] { ++clicks; });
    EXPECT_EQ(text->text, "Classic");
    b->Press();
    EXPECT_EQ(clicks, 1);
    Engine::World::Reset();
}

// Neither a lock manager nor an unlock flag is set up here, yet the time-rush scene is requested,
// and the press logs no position.
TEST_F(MainMenuUITest, DebugButtonSkipsTheLock) {
    auto* debugButton = NewButton("DebugTimeRushButton");
    GameObject::Create("DebugUI")->AddComponentWith<DebugUI>([&](DebugUI& d) { d.timeRushButton = debugButton; });
    debugButton->Press();
    EXPECT_TRUE(Loading(Loader::Scene::TimeRushGameScene));
    EXPECT_TRUE(Positions().empty());
}

}  // namespace
