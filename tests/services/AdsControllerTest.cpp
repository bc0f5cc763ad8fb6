/*
 * Checks the rewarded and interstitial flows of AdsController against a fake SDK and a clock set
 * by hand. A test adds a facade, starts a flow through the static calls, raises SDK events as the
 * ad network would, and reads an Outcome and the fake's call list. Pacing time and the init flag
 * are class-wide and outlive a facade, while the callbacks belong to one facade and one request.
 * Tests that loop over cases therefore call ResetForTests at the start of a pass and World::Reset
 * at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Network.h"
#include "platform/core/Time.h"
#include "services/AdsController.h"
#include "services/TimeUtils.h"
#include "support/FakeAdsSdk.h"
#include "support/WorldFixture.h"

using Corvane::AdsController;
using Corvane::TimeUtils;
using Engine::AdError;
using Engine::AdInfo;
using Engine::AdPlacement;
using Engine::GameObject;
using Engine::World;

namespace {

constexpr int64_t kStartMs = 1'700'000'000'000;  // a whole second
// Serves two cases, a request that comes too soon and a video that is not available, so the text
// alone does not tell which one happened.
const std::string kBuilding = "props building\ntry a moment later";
const std::string kNetwork = "network error. please check network.";
const std::string kOnTheWay = "ad is on the way.please try later";

// Records what the flows report back to the game.
struct Outcome {
    // Filled by the rewarded flow alone, as successes is by the interstitial one. Both flows add
    // to failures.
    int rewards = 0;
    int successes = 0;
    std::vector<std::string> failures;
};

class AdsControllerTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        TimeUtils::fakeNowMilliseconds = kStartMs;
        sdk = Engine::AdsSdk::Install<Testing::FakeAdsSdk>();
    }

    AdsController* AddFacade(const std::string& name = "Ads") {
        return GameObject::Create(name)->AddComponent<AdsController>();
    }
    // The offset counts from kStartMs, not from the last call, so AtMs(0) goes back to the start.
    void AtMs(int64_t offsetMs) { TimeUtils::fakeNowMilliseconds = kStartMs + offsetMs; }

    // The callbacks hold a reference to the Outcome and may stay pending after this returns, so it
    // has to live as long as events can still reach them.
    void RequestReward(Outcome& out) {
        AdsController::ShowRewardedAds([&out] { ++out.rewards; },
                                       [&out](const std::string& m) { out.failures.push_back(m); });
    }
    void RequestInterstitial(Outcome& out) {
        AdsController::ShowIntertitialAds([&out] { ++out.successes; },
                                          [&out](const std::string& m) { out.failures.push_back(m); });
    }

    Testing::FakeAdsSdk* sdk = nullptr;
};

TEST_F(AdsControllerTest, RewardedRequestsArePacedByWholeSeconds) {
    struct Case {
        const char* name;
        int64_t secondRequestMs;
        bool secondAccepted;
    };
    const Case cases[] = {
        {"three seconds later", 3000, false},
        {"just under five seconds", 4999, false},
        {"five whole seconds", 5000, true},
        {"much later", 60000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time of the last request is static. Without the reset, the first request of the next
        // case would be measured against the previous one.
        AdsController::ResetForTests();
        sdk->calls.clear();
        sdk->rewardedAvailable = true;
        AddFacade();

        Outcome first, second;
        AtMs(0);
        RequestReward(first);
        EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 1);
        EXPECT_TRUE(first.failures.empty()) << "the first request of the process always passes";
        EXPECT_EQ(AdsController::lastRewardedTime, kStartMs / 1000);

        // Both times are cut to whole seconds before they are compared. At 4999 ms the difference
        // is 4 and the request is refused; at 5000 ms it is 5 and passes.
        AtMs(c.secondRequestMs);
        RequestReward(second);
        if (c.secondAccepted) {
            EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 2);
            EXPECT_TRUE(second.failures.empty());
            EXPECT_EQ(AdsController::lastRewardedTime, (kStartMs + c.secondRequestMs) / 1000);
        } else {
            EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 1);
            EXPECT_EQ(second.failures, std::vector<std::string>{kBuilding});
            EXPECT_EQ(AdsController::lastRewardedTime, kStartMs / 1000) << "a refused request must not move the interval";
        }
        EXPECT_EQ(second.rewards, 0);
        // Removes this pass's facade and its pending callbacks before the Outcomes they refer to
        // go out of scope.
        World::Reset();
    }
}

// A headless run's clock follows its frames from a whole second of the wall clock, so the pacing
// comes out the same however fast the machine steps them.
TEST_F(AdsControllerTest, OnTheFrameClockThePacingCountsTheFramesTime) {
    TimeUtils::fakeNowMilliseconds = 0;
    TimeUtils::FollowFrameClock();
    const int64_t start = TimeUtils::currentMillionSecond();
    // The clock starts on a whole second, so the count of whole seconds below depends on the
    // frames alone.
    EXPECT_EQ(start % 1000, 0);
    sdk->rewardedAvailable = true;
    AddFacade();
    Outcome out;
    RequestReward(out);
    EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 1);

    // Moves only the engine's time; the world is not stepped.
    auto frames = [](int n) { for (int i = 0; i < n; ++i) Engine::Time::Advance(1.0f / 60); };
    frames(299);  // 4.98 s of frames
    // 299 / 60 s is 4983 ms, or 4 whole seconds, so the next request is refused. One more frame
    // makes exactly 5000 ms and it passes.
    EXPECT_EQ(TimeUtils::currentMillionSecond() - start, 4983);
    RequestReward(out);
    EXPECT_EQ(out.failures, std::vector<std::string>{kBuilding});
    frames(1);
    EXPECT_EQ(TimeUtils::currentMillionSecond() - start, 5000);
    RequestReward(out);
    EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 2);

    TimeUtils::FollowWallClock();
    EXPECT_GE(TimeUtils::currentMillionSecond(), start) << "back on the wall clock";
}

TEST_F(AdsControllerTest, AcceptedRequestStartsTheIntervalEvenWithoutAnAd) {
    struct Case {
        const char* name;
        bool online;
        std::string message;
        // Offline expects no load, because the network is checked before the video; a missing
        // video is answered with one load.
        int loads;
    };
    const Case cases[] = {
        {"no video available", true, kBuilding, 1},
        {"offline", false, kNetwork, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsController::ResetForTests();
        sdk->calls.clear();
        sdk->rewardedAvailable = false;
        Engine::Network::SetReachable(c.online);
        AddFacade();

        Outcome first;
        AtMs(0);
        RequestReward(first);
        EXPECT_EQ(first.failures, std::vector<std::string>{c.message});
        EXPECT_EQ(sdk->Count("LoadRewardedVideo"), c.loads);
        EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 0);

        // Even once the network and a video are back, the next 5 s stay closed.
        Engine::Network::SetReachable(true);
        sdk->rewardedAvailable = true;
        Outcome second;
        AtMs(3000);
        RequestReward(second);
        // Three seconds is inside the interval opened by the failed first request, so this is
        // refused although an ad could now be shown.
        EXPECT_EQ(second.failures, std::vector<std::string>{kBuilding});
        EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 0);
        World::Reset();
    }
}

TEST_F(AdsControllerTest, RewardArrivesOnlyThroughTheRewardEventAndOnlyOnce) {
    sdk->rewardedAvailable = true;
    AddFacade();
    Outcome out;
    RequestReward(out);
    EXPECT_EQ(out.rewards, 0) << "showing is not earning";

    AdInfo info{"rewarded", "local", "sample"};
    sdk->onRewardedVideoAdOpened.Raise(info);
    sdk->onRewardedVideoAdRewarded.Raise(AdPlacement{"DefaultRewardedVideo", "props", 1}, info);
    // The repeat must find no callback left, because the first event used it up; otherwise one
    // video would pay twice.
    sdk->onRewardedVideoAdRewarded.Raise(AdPlacement{"DefaultRewardedVideo", "props", 1}, info);
    sdk->onRewardedVideoAdClosed.Raise(info);
    EXPECT_EQ(out.rewards, 1);
    EXPECT_TRUE(out.failures.empty());
}

TEST_F(AdsControllerTest, ClosedWithoutRewardCallsNeitherCallback) {
    sdk->rewardedAvailable = true;
    auto* facade = AddFacade();
    Outcome out;
    RequestReward(out);
    AdInfo info{"rewarded", "local", "sample"};
    sdk->onRewardedVideoAdOpened.Raise(info);
    sdk->onRewardedVideoAdClosed.Raise(info);
    sdk->onRewardedVideoAdClicked.Raise(AdPlacement{}, info);
    EXPECT_EQ(out.rewards, 0);
    EXPECT_TRUE(out.failures.empty());
    // A reward event that arrives after the close therefore still finds its callback.
    EXPECT_TRUE(facade->OnRewardCallback) << "closing leaves the callbacks pending";
}

TEST_F(AdsControllerTest, ShowFailureGivesTheOnTheWayMessageOnce) {
    sdk->rewardedAvailable = true;
    AddFacade();
    Outcome out;
    RequestReward(out);
    sdk->onRewardedVideoAdShowFailed.Raise(AdError{509, "no fill"}, AdInfo{});
    // The first failure has already used up the callbacks, so the repeat adds no second message.
    sdk->onRewardedVideoAdShowFailed.Raise(AdError{509, "no fill"}, AdInfo{});
    EXPECT_EQ(out.failures, std::vector<std::string>{kOnTheWay});
    EXPECT_EQ(out.rewards, 0);
}

TEST_F(AdsControllerTest, NewFlowReplacesTheCallbacksOfAnEarlierOne) {
    sdk->rewardedAvailable = true;
    AddFacade();
    Outcome early, late;
    RequestReward(early);
    // Six seconds is past the five-second interval, so the second request is accepted and its
    // callbacks take the place of the first ones.
    AtMs(6000);
    RequestReward(late);
    sdk->onRewardedVideoAdRewarded.Raise(AdPlacement{}, AdInfo{});
    EXPECT_EQ(early.rewards, 0);
    EXPECT_EQ(late.rewards, 1);
}

TEST_F(AdsControllerTest, CallbackThatStartsANewFlowKeepsItsNewCallback) {
    // The first request finds no video and fails at once, and its failure callback starts a second
    // request that succeeds. The facade must let go of its stored callbacks before it runs one;
    // clearing them afterwards would wipe those the retry has just stored.
    auto* facade = AddFacade();
    Outcome retry;
    int firstFailures = 0;
    // The first refusal asks again at once; that second request's callbacks must survive.
    AdsController::ShowRewardedAds(nullptr, [&](const std::string&) {
        ++firstFailures;
        sdk->rewardedAvailable = true;
        AtMs(6000);
        RequestReward(retry);
    });
    EXPECT_EQ(firstFailures, 1);
    EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 1);
    ASSERT_TRUE(facade->OnRewardCallback);
    sdk->onRewardedVideoAdRewarded.Raise(AdPlacement{}, AdInfo{});
    EXPECT_EQ(retry.rewards, 1);
}

TEST_F(AdsControllerTest, UnavailableVideoIsAnsweredWithALoad) {
    AddFacade();
    // The event itself leads to a load, with no request from the game.
    sdk->onRewardedVideoAdUnavailable.Raise();
    EXPECT_EQ(sdk->Count("LoadRewardedVideo"), 1);
}

TEST_F(AdsControllerTest, InterstitialFlows) {
    struct Case {
        const char* name;
        bool online;
        bool ready;
        int shows;
        int loadsAtOnce;
        // An interstitial that is not ready counts as a success, so the player is never held up
        // for an ad that cannot be shown.
        int successesAtOnce;
        std::vector<std::string> failures;
    };
    const Case cases[] = {
        {"ready: shown, the game waits", true, true, 1, 0, 0, {}},
        {"not ready: a load and the game goes on", true, false, 0, 1, 1, {}},
        {"offline: the network message", false, true, 0, 0, 0, {kNetwork}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsController::ResetForTests();
        sdk->calls.clear();
        // The offline case keeps this true, which shows that the network check comes before the
        // ready check.
        sdk->interstitialReady = c.ready;
        Engine::Network::SetReachable(c.online);
        AddFacade();
        Outcome out;
        RequestInterstitial(out);
        EXPECT_EQ(sdk->Count("ShowInterstitial"), c.shows);
        EXPECT_EQ(sdk->Count("LoadInterstitial"), c.loadsAtOnce);
        EXPECT_EQ(out.successes, c.successesAtOnce);
        EXPECT_EQ(out.failures, c.failures);
        World::Reset();
    }
}

TEST_F(AdsControllerTest, ShownInterstitialGoesOnWhenClosedOrWhenShowFails) {
    struct Case {
        const char* name;
        bool closed;  // else the show fails
        int loadsAfter;
    };
    const Case cases[] = {{"closed", true, 1}, {"show failed", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsController::ResetForTests();
        sdk->calls.clear();
        sdk->interstitialReady = true;
        AddFacade();
        Outcome out;
        RequestInterstitial(out);
        AdInfo info{"interstitial", "local", "sample"};
        sdk->onInterstitialAdOpened.Raise(info);
        sdk->onInterstitialAdShowSucceeded.Raise(info);
        EXPECT_EQ(out.successes, 0) << "the game waits while the ad is up";
        // Each event is raised twice. The success callback may run only the first time, but each
        // close asks for another load, so two closes give two loads and two show failures give
        // none.
        for (int twice = 0; twice < 2; ++twice) {
            if (c.closed)
                sdk->onInterstitialAdClosed.Raise(info);
            else
                sdk->onInterstitialAdShowFailed.Raise(AdError{520, "show failed"}, info);
        }
        EXPECT_EQ(out.successes, 1);
        EXPECT_TRUE(out.failures.empty());
        EXPECT_EQ(sdk->Count("LoadInterstitial"), c.closed ? 2 : 0) << "a load for the next time after each close";
        World::Reset();
    }
}

TEST_F(AdsControllerTest, InterstitialLoadFailureRequestsANewLoad) {
    AddFacade();
    // Raised without a request from the game, so the one load counted comes from the failure
    // handler alone.
    sdk->onInterstitialAdLoadFailed.Raise(AdError{509, "no fill"});
    EXPECT_EQ(sdk->Count("LoadInterstitial"), 1);
}

TEST_F(AdsControllerTest, WithoutAFacadeBothFlowsSucceedAtOnce) {
    Outcome out;
    // With no facade there is nobody to show an ad, so the reward is granted and the game goes on.
    // The SDK is not called at all.
    RequestReward(out);
    RequestInterstitial(out);
    EXPECT_EQ(out.rewards, 1);
    EXPECT_EQ(out.successes, 1);
    EXPECT_TRUE(out.failures.empty());
    EXPECT_TRUE(sdk->calls.empty());
    // Missing callbacks are fine too.
    AdsController::ShowRewardedAds(nullptr, nullptr);
    AdsController::ShowIntertitialAds(nullptr, nullptr);
}

TEST_F(AdsControllerTest, FacadeGoneWithItsSceneCountsAsAbsent) {
    auto* object = GameObject::Create("Ads");
    object->AddComponent<AdsController>();
    EXPECT_NE(AdsController::Instance(), nullptr);
    // Destruction is finished by the next Step, but Instance must already answer null here, so
    // that a request made in the same frame does not use a dying facade.
    Engine::Destroy(object);
    EXPECT_EQ(AdsController::Instance(), nullptr) << "absent as soon as it is being destroyed";
    Step();
    EXPECT_EQ(AdsController::Instance(), nullptr);
    Outcome out;
    RequestReward(out);
    EXPECT_EQ(out.rewards, 1);
}

TEST_F(AdsControllerTest, EventsAfterASceneSwitchReachOnlyTheNewFacade) {
    sdk->rewardedAvailable = true;
    auto* oldScene = GameObject::Create("OldScene");
    oldScene->AddComponent<AdsController>();
    Outcome out;
    RequestReward(out);
    // The request is still pending when its scene goes away, as when the player leaves while a
    // video is on. The reward then comes to a facade that knows nothing of it.
    Engine::Destroy(oldScene);
    Step();
    auto* fresh = AddFacade("NewScene");
    sdk->onRewardedVideoAdRewarded.Raise(AdPlacement{}, AdInfo{});
    EXPECT_EQ(out.rewards, 0) << "the old scene's callback must never run";
    EXPECT_EQ(AdsController::Instance(), fresh);
    EXPECT_EQ(AdsController::lastRewardedTime, kStartMs / 1000) << "pacing is class-wide";
}

TEST_F(AdsControllerTest, InitIsRetriedOnEveryPauseChangeUntilTheSdkReportsCompletion) {
    Engine::Log::Capture log;
    AddFacade();
    // Until completion is reported, each pause change validates and inits again, whether pausing
    // or returning, and then passes the change on to the SDK.
    world().SendApplicationPause(false);
    world().SendApplicationPause(true);
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"ValidateIntegration", "Init", "Pause(false)",
                                                    "ValidateIntegration", "Init", "Pause(true)"}));
    ASSERT_EQ(sdk->initKeys.size(), 2u);
    EXPECT_EQ(sdk->initKeys[0], AdsController::KEY_APP_KEY);
    EXPECT_FALSE(AdsController::KEY_APP_KEY.empty());
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find(AdsController::KEY_APP_KEY), std::string::npos) << "the key is never logged: " << line.text;

    sdk->calls.clear();
    // Completion sets the static flag and asks for the first interstitial. From then on a pause
    // change is only passed on, without another Init.
    sdk->onSdkInitializationCompleted.Raise();
    EXPECT_TRUE(AdsController::isInit);
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"LoadInterstitial"});

    sdk->calls.clear();
    world().SendApplicationPause(false);
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"Pause(false)"});
}

TEST_F(AdsControllerTest, DisabledFacadeHearsNoEvents) {
    auto* facade = AddFacade();
    // Disabling takes the facade off the SDK's events, so neither event below sets the flag or
    // causes a load. Enabling it again has to reconnect it, which the last check proves.
    facade->SetEnabled(false);
    sdk->onSdkInitializationCompleted.Raise();
    sdk->onInterstitialAdLoadFailed.Raise(AdError{});
    EXPECT_FALSE(AdsController::isInit);
    EXPECT_TRUE(sdk->calls.empty());
    facade->SetEnabled(true);
    sdk->onSdkInitializationCompleted.Raise();
    EXPECT_TRUE(AdsController::isInit);
}

}  // namespace
