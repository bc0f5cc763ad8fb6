/*
 * Checks what the game's analytics send and when, against a fake SDK that records events in place
 * of a network. A test starts a controller, which begins an availability check; the test then
 * finishes that check by hand, and the next frame step switches analytics on and sends a home-page
 * view. Tests about the event contents either go through that path first or set the static enabled
 * flag directly. The clock is frozen, so the timestamp that closes a parameter list can be
 * compared exactly, and lists are compared as vectors, so parameter order counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/PreferenceStore.h"
#include "services/AnalyticController.h"
#include "services/Analytic.h"
#include "services/TimeUtils.h"
#include "support/FakeAnalyticsSdk.h"
#include "support/WorldFixture.h"

using Corvane::Analytic;
using Corvane::AnalyticController;
using Corvane::TimeUtils;
using Engine::AnalyticsParameter;
using Engine::DependencyStatus;
using Engine::GameObject;
using Engine::World;
using Params = std::vector<AnalyticsParameter>;

namespace {

// Too large for 32 bits and not a whole number of seconds, so a narrowed or rounded timestamp
// would fail the comparisons.
constexpr int64_t kNowMs = 1'700'000'123'456;

class AnalyticTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The clock has to be frozen before any event is built, because xtime is compared with
        // this exact value.
        TimeUtils::fakeNowMilliseconds = kNowMs;
        sdk = Engine::AnalyticsSdk::Install<Testing::FakeAnalyticsSdk>();
    }
    // The first scene's controller, started on its first frame.
    void StartController() {
        GameObject::Create("Analytics")->AddComponent<AnalyticController>();
        Step();
    }
    // Order matters here: the controller must have started its check before that check can
    // complete, and the completion takes effect on the next frame. Clearing the events afterwards
    // removes the home-page view, so a test finds its own event at index 0.
    void BecomeReady() {
        StartController();
        sdk->CompleteCheck(DependencyStatus::Available);
        Step();
        sdk->events.clear();
    }

    Testing::FakeAnalyticsSdk* sdk = nullptr;
};

TEST_F(AnalyticTest, ReadinessIsHandedBackToTheFrameLoopAndSendsTheHomePageOnce) {
    // Both values are stored before the controller starts, because the home-page view reads them
    // when readiness arrives.
    Engine::PreferenceStore::SetInt("maxScore", 23450);
    Engine::PreferenceStore::SetInt("is_timerush_unlock", 1);
    StartController();
    EXPECT_EQ(sdk->checkCount, 1);

    sdk->CompleteCheck(DependencyStatus::Available);
    EXPECT_FALSE(Analytic::analyticsEnabled) << "the completion waits for the main thread";
    EXPECT_TRUE(sdk->events.empty());
    Step();
    EXPECT_TRUE(Analytic::analyticsEnabled);
    EXPECT_TRUE(sdk->collectionEnabled);
    ASSERT_EQ(sdk->events.size(), 1u);
    EXPECT_EQ(sdk->events[0].name, "view");
    EXPECT_EQ(sdk->events[0].parameters,
              (Params{{"type", "homepage"}, {"best_score", 23450}, {"unlock", 1}, {"xtime", kNowMs}}));

    // Later scenes with their own controller start nothing new.
    StartController();
    // Several frames give a second check or a delayed home-page view time to appear before the
    // counts are compared.
    Step(3);
    EXPECT_EQ(sdk->checkCount, 1);
    EXPECT_EQ(sdk->events.size(), 1u);
}

// The values 2 and -1 show that the flag is compared with 1 and not merely tested for being
// nonzero.
TEST_F(AnalyticTest, UnlockIsOneOnlyForTheStoredFlagOne) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}};
    for (auto [flag, expected] : cases) {
        SCOPED_TRACE(flag);
        Engine::PreferenceStore::SetInt("is_timerush_unlock", flag);
        // Setting the flag by hand skips the controller and its check, so ViewHomepage is the sole
        // source of events here.
        Analytic::analyticsEnabled = true;
        sdk->events.clear();
        Analytic::ViewHomepage();
        ASSERT_EQ(sdk->events.size(), 1u);
        // Index 2 is unlock because the home-page list runs type, best_score, unlock, xtime.
        EXPECT_EQ(sdk->events[0].parameters[2], (AnalyticsParameter{"unlock", expected}));
    }
}

TEST_F(AnalyticTest, NothingIsSentBeforeReadinessNorKeptForLater) {
    StartController();
    Analytic::ClickButton("main", "popup.newgame");
    Analytic::ClickProps("hammer", 0);
    Analytic::ViewUnlockPop();
    EXPECT_TRUE(sdk->events.empty());
    sdk->CompleteCheck(DependencyStatus::Available);
    Step();
    ASSERT_EQ(sdk->events.size(), 1u) << "only the home-page view; earlier clicks are lost";
    EXPECT_EQ(sdk->events[0].parameters[0], (AnalyticsParameter{"type", "homepage"}));
}

TEST_F(AnalyticTest, FailedReadinessKeepsAnalyticsOffForTheRun) {
    struct Case {
        const char* name;
        bool throws;
        DependencyStatus status;
        std::string expectedLine;
        bool errorLine;
    };
    const Case cases[] = {
        {"status other than available", false, DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired",
         false},
        {"check cannot start", true, DependencyStatus::Available, "dependency service missing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Readiness is static and a second controller in the same run starts no new check, so the
        // second case needs a reset to reach its own check.
        Analytic::ResetForTests();
        sdk->events.clear();
        sdk->throwOnCheck = c.throws;
        // Capturing starts before the controller does, because a check that throws does so while
        // the controller is starting.
        Engine::Log::Capture log;
        StartController();
        // In the throwing case the status is Available, so nothing but the failed start can
        // explain why analytics stay off.
        sdk->CompleteCheck(c.status);
        Step();
        EXPECT_FALSE(Analytic::analyticsEnabled);
        EXPECT_FALSE(sdk->collectionEnabled);
        EXPECT_TRUE(log.Contains(c.expectedLine));
        // An unavailable status is logged below error level, while an exception counts as exactly
        // one error.
        EXPECT_EQ(log.Errors().size(), c.errorLine ? 1u : 0u);
        Analytic::ClickTimeRushButton(true);
        Analytic::LogGameOver("classic", 3, 100, 200);
        EXPECT_TRUE(sdk->events.empty());
        // Removes this case's controller, so that the next case starts in an empty world.
        World::Reset();
    }
}

TEST_F(AnalyticTest, EveryBuilderSendsItsNamesInOrderWithXtimeLast) {
    BecomeReady();
    struct Case {
        const char* name;
        std::function<void()> send;
        std::string event;
        Params params;
    };
    const std::vector<Case> cases = {
        {"game over", [] { Analytic::LogGameOver("classic.best", 7, 4200, 4200); }, "view",
         {{"page", "classic.best"}, {"best_score", 4200}, {"level", 7}, {"score", 4200}}},
        {"unlock popup", [] { Analytic::ViewUnlockPop(); }, "view", {{"position", "unlockpopup"}}},
        {"button", [] { Analytic::ClickButton("gameover", "gameover.main"); }, "click",
         {{"page", "gameover"}, {"type", "button"}, {"position", "gameover.main"}}},
        {"time rush locked", [] { Analytic::ClickTimeRushButton(true); }, "click",
         {{"page", "main"}, {"type", "button"}, {"position", "timerush.lock"}}},
        {"time rush open", [] { Analytic::ClickTimeRushButton(false); }, "click",
         {{"page", "main"}, {"type", "button"}, {"position", "timerush.unlock"}}},
        {"props", [] { Analytic::ClickProps("bomb", 2); }, "click",
         {{"type", "props"}, {"page", "empty"}, {"props", "bomb"}, {"count", 2}}},
        {"custom event keeps its order", [] { Analytic::LogEvent("view", {{"b", 1}, {"a", "x"}}); }, "view",
         {{"b", 1}, {"a", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk->events.clear();
        c.send();
        ASSERT_EQ(sdk->events.size(), 1u);
        EXPECT_EQ(sdk->events[0].name, c.event);
        // The table leaves out xtime, and it is appended here as the last entry. The unlock popup,
        // for example, is expected as position followed by xtime.
        Params expected = c.params;
        expected.emplace_back("xtime", kNowMs);
        EXPECT_EQ(sdk->events[0].parameters, expected);
    }
}

// ClickProps takes its page from the active scene: the two game scenes have names of their own and
// other scenes give "empty".
TEST_F(AnalyticTest, PropsClickNamesThePageOfTheActiveScene) {
    world().RegisterScene("MainMenuScene", 0, [] {});
    world().RegisterScene("GlimmerGameScene", 1, [] {});
    world().RegisterScene("TimeRushGameScene", 2, [] {});
    world().RegisterScene("LoadingScene", 3, [] {});
    const std::pair<const char*, const char*> cases[] = {
        {"GlimmerGameScene", "classic"},
        {"TimeRushGameScene", "timerush"},
        {"MainMenuScene", "empty"},
        {"LoadingScene", "empty"},
    };
    Analytic::analyticsEnabled = true;
    for (auto [scene, page] : cases) {
        SCOPED_TRACE(scene);
        // The load must take effect at once, since no frame is stepped between it and the click.
        world().LoadSceneImmediate(scene);
        sdk->events.clear();
        Analytic::ClickProps("hammer", 0);
        ASSERT_EQ(sdk->events.size(), 1u);
        EXPECT_EQ(sdk->events[0].parameters[1], (AnalyticsParameter{"page", page}));
    }
    // GetPagename takes a scene number. No scene is registered under -1, and 3 is LoadingScene as
    // registered above, so both fall through to "empty".
    EXPECT_EQ(Analytic::GetPagename(-1), "empty");
    EXPECT_EQ(Analytic::GetPagename(3), "empty");
}

}  // namespace
