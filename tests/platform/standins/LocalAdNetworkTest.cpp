/*
 * Runs the simulated ad network and the AdsController facade together and checks what a player
 * would notice: rewards, messages and whether the game goes on. Install puts a network in place,
 * records its events and starts the application; the delays then pass as the test steps the world.
 * A show request reaches the recorder at once, ReportAdClosed plays the part of the screen, and
 * the callbacks are checked after a further step. The facade keeps static state, so a test that
 * starts over resets both the world and the facade.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/standins/LocalAdNetwork.h"
#include "platform/core/Network.h"
#include "services/AdsController.h"
#include "services/TimeUtils.h"
#include "support/WorldFixture.h"

using Corvane::AdsController;
using Engine::LocalAdMode;
using Engine::LocalAdNetwork;
using Engine::SampleAdRequest;

namespace {

// The simulated network driven through the real facade, with the screen replaced by a recorder.
class LocalAdNetworkTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // A fixed time keeps the result independent of the real clock.
        Corvane::TimeUtils::fakeNowMilliseconds = 1'700'000'000'000;
    }

    // May be called repeatedly within a test. It clears the events and subscriptions but not
    // `shown`, which the looping tests clear themselves.
    LocalAdNetwork* Install(LocalAdMode mode) {
        network = Engine::AdsSdk::Install<LocalAdNetwork>(mode);
        network->presenter = [this](LocalAdNetwork&, const SampleAdRequest& r) { shown.push_back(r); };
        events.clear();
        // The inner lambda takes whatever arguments an event passes and drops them, so one
        // recorder fits events of different signatures. The name is copied into it because it is
        // used long after this call.
        auto record = [this](std::string name) { return [this, name](auto&&...) { events.push_back(name); }; };
        subs.clear();
        subs.push_back(network->onSdkInitializationCompleted.Subscribe(record("init")));
        subs.push_back(network->onRewardedVideoAdAvailable.Subscribe(record("rv.available")));
        subs.push_back(network->onRewardedVideoAdUnavailable.Subscribe(record("rv.unavailable")));
        subs.push_back(network->onRewardedVideoAdOpened.Subscribe(record("rv.opened")));
        subs.push_back(network->onRewardedVideoAdRewarded.Subscribe(record("rv.rewarded")));
        subs.push_back(network->onRewardedVideoAdClosed.Subscribe(record("rv.closed")));
        subs.push_back(network->onRewardedVideoAdShowFailed.Subscribe(record("rv.showFailed")));
        subs.push_back(network->onInterstitialAdReady.Subscribe(record("is.ready")));
        subs.push_back(network->onInterstitialAdLoadFailed.Subscribe(record("is.loadFailed")));
        subs.push_back(network->onInterstitialAdOpened.Subscribe(record("is.opened")));
        subs.push_back(network->onInterstitialAdShowSucceeded.Subscribe(record("is.showSucceeded")));
        subs.push_back(network->onInterstitialAdShowFailed.Subscribe(record("is.showFailed")));
        subs.push_back(network->onInterstitialAdClosed.Subscribe(record("is.closed")));
        // The facade is created after the subscriptions, so what its start-up raises is recorded
        // too.
        Engine::GameObject::Create("Ads")->AddComponent<AdsController>();
        world().SendApplicationPause(false);  // the application starts
        return network;
    }
    // Start-up until both kinds of ad are loaded (or known missing).
    void Settle() { StepSeconds(8); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

    // Points at the installed network, which the fixture never deletes; it stays usable after a
    // world reset.
    LocalAdNetwork* network = nullptr;
    std::vector<SampleAdRequest> shown;
    std::vector<std::string> events;
    // Held for as long as the events are to be recorded.
    std::vector<Engine::Subscription> subs;
};

TEST_F(LocalAdNetworkTest, StartUpInitialisesThenLoadsBothKindsAfterADelay) {
    Install(LocalAdMode::Local);
    EXPECT_TRUE(events.empty()) << "nothing is raised inside the call";
    // Initialisation is over within 0.6 seconds, but the video needs longer; after 2.2 seconds in
    // all both kinds are loaded.
    StepSeconds(0.6f);
    EXPECT_TRUE(AdsController::isInit);
    EXPECT_FALSE(network->IsRewardedVideoAvailable());
    StepSeconds(1.6f);
    EXPECT_TRUE(network->IsRewardedVideoAvailable());
    EXPECT_TRUE(network->IsInterstitialReady());
    EXPECT_EQ(events.front(), "init");
    EXPECT_EQ(Count("rv.available"), 1);
    EXPECT_EQ(Count("is.ready"), 1);
    // One init and one event per kind of ad, so nothing was reported twice.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(LocalAdNetworkTest, RewardOnlyWhenWatchedToTheEnd) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        Install(LocalAdMode::Local);
        // The recorder still holds the first round's request, which would spoil the count of one
        // below.
        shown.clear();
        Settle();
        int rewards = 0;
        std::vector<std::string> failures;
        AdsController::ShowRewardedAds([&] { ++rewards; }, [&](const std::string& m) { failures.push_back(m); });
        // The request arrives inside the call, while the opened event is looked for after a step.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].rewarded);
        EXPECT_GT(shown[0].countdownSeconds, 0);
        Step();
        EXPECT_EQ(Count("rv.opened"), 1);
        network->ReportAdClosed(watched);
        // If it counted, the watched round would give two rewards and two closed events.
        network->ReportAdClosed(watched);  // a second close of the same ad is ignored
        Step();
        EXPECT_EQ(rewards, watched ? 1 : 0);
        // Skipping the video is not a failure: neither callback is called.
        EXPECT_TRUE(failures.empty());
        EXPECT_EQ(Count("rv.closed"), 1);
        EXPECT_FALSE(network->IsRewardedVideoAvailable()) << "the video is used up";
        Settle();
        EXPECT_TRUE(network->IsRewardedVideoAvailable()) << "the facade asked for the next one";
        // The second round must not start from the first one's loaded ads or facade state, so both
        // are reset before Install runs again.
        world().Reset();
        AdsController::ResetForTests();
    }
}

TEST_F(LocalAdNetworkTest, InterstitialWaitsForTheCloseAndIsReloaded) {
    Install(LocalAdMode::Local);
    Settle();
    int goOn = 0;
    AdsController::ShowIntertitialAds([&] { ++goOn; }, nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].rewarded);
    Step();
    // The show has already succeeded here, yet the game waits until the ad is closed.
    EXPECT_EQ(goOn, 0);
    EXPECT_EQ(Count("is.showSucceeded"), 1);
    network->ReportAdClosed(true);
    Step();
    EXPECT_EQ(goOn, 1);
    Settle();
    EXPECT_TRUE(network->IsInterstitialReady());
}

// Three ways of having no ad differ in what the player meets. Without fill the interstitial lets
// the game go on at once; when shows fail it goes on a step later; offline it does not go on and a
// message is given instead.
TEST_F(LocalAdNetworkTest, ModesAndOffline) {
    struct Case {
        const char* name;
        LocalAdMode mode;
        bool online;
        bool initialised;
        std::string rewardedMessage;  // what the player is told; empty: the video is shown
        int interstitialGoOn;         // at once
        std::string interstitialMessage;
    };
    const std::string building = AdsController::kPropsBuildingMessage;
    const std::string network_ = AdsController::kNetworkErrorMessage;
    const Case cases[] = {
        {"nofill", LocalAdMode::NoFill, true, true, building, 1, ""},
        {"failing", LocalAdMode::Failing, true, true, AdsController::kAdOnTheWayMessage, 0, ""},
        {"offline", LocalAdMode::Local, false, false, network_, 0, network_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Install, because start-up begins in there and depends on the connection.
        Engine::Network::SetReachable(c.online);
        Install(c.mode);
        shown.clear();
        Settle();
        EXPECT_EQ(AdsController::isInit, c.initialised);
        std::vector<std::string> failures;
        int rewards = 0;
        AdsController::ShowRewardedAds([&] { ++rewards; }, [&](const std::string& m) { failures.push_back(m); });
        Step();
        EXPECT_EQ(rewards, 0);
        // Comparing whole lists checks the text and also that it was given exactly once.
        EXPECT_EQ(failures, std::vector<std::string>{c.rewardedMessage});
        EXPECT_TRUE(shown.empty()) << "no sample ad on screen";

        int goOn = 0;
        std::vector<std::string> interstitialFailures;
        AdsController::ShowIntertitialAds([&] { ++goOn; },
                                          [&](const std::string& m) { interstitialFailures.push_back(m); });
        // Checked before the step, which tells going on at once from going on after a failed show.
        EXPECT_EQ(goOn, c.interstitialGoOn);
        Step();
        // A failed show lets the game go on too, one frame later.
        EXPECT_EQ(goOn, c.mode == LocalAdMode::Failing ? 1 : c.interstitialGoOn);
        EXPECT_EQ(interstitialFailures.empty(), c.interstitialMessage.empty());
        world().Reset();
        AdsController::ResetForTests();
        // SetUp sets the time once, so the cases would otherwise share a starting time; this moves
        // the next one ten seconds on.
        Corvane::TimeUtils::fakeNowMilliseconds += 10'000;
    }
}

TEST_F(LocalAdNetworkTest, NoFillDoesNotSpinOnUnavailableVideos) {
    Install(LocalAdMode::NoFill);
    StepSeconds(30);
    EXPECT_EQ(Count("rv.unavailable"), 1) << "unavailability is reported once, not after every failed load";
    // Six failures in 30 seconds is one every five seconds on average; a retry on each step would
    // go far past that.
    EXPECT_LE(Count("is.loadFailed"), 6) << "interstitial retries stay slow";
}

TEST_F(LocalAdNetworkTest, PausedApplicationStopsTheClock) {
    Install(LocalAdMode::Local);
    // Paused straight after the start, before the initialisation delay has run. Five seconds would
    // be plenty if the clock were going.
    world().SendApplicationPause(true);
    StepSeconds(5);
    EXPECT_FALSE(network->IsInitialised());
    world().SendApplicationPause(false);
    StepSeconds(0.6f);
    EXPECT_TRUE(network->IsInitialised());
}

TEST_F(LocalAdNetworkTest, NetworkSurvivesSceneLoadsAndWorldResets) {
    Install(LocalAdMode::Local);
    // The same pointer is used after the reset, so the network must not belong to the world. The
    // facade component does go, which is why a new one is added and the application started again
    // as Install does it.
    world().Reset();  // the driver object goes; the network makes a new one when needed
    AdsController::ResetForTests();
    Engine::GameObject::Create("Ads")->AddComponent<AdsController>();
    world().SendApplicationPause(false);
    Settle();
    EXPECT_TRUE(network->IsInitialised());
    EXPECT_TRUE(network->IsRewardedVideoAvailable());
}

}  // namespace
