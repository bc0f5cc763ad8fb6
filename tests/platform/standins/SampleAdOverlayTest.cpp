/*
 * Shows sample ads over a running game and checks what is drawn, where presses go, when a reward
 * is paid and what happens to game time. A request passes through the ads facade to the local
 * network, and the overlay is up one step later; the tests then press its buttons by name and read
 * the outcome from callback counters. Two clocks are in play: the facade spaces videos by the fake
 * wall clock, which tests move by hand, while loading and countdowns advance with StepSeconds.
 */
#include <gtest/gtest.h>

#include "platform/standins/LocalAdNetwork.h"
#include "platform/core/Network.h"
#include "platform/core/Renderer.h"
#include "platform/standins/SampleAdOverlay.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "services/AdsController.h"
#include "services/TimeUtils.h"
#include "support/PresentationFixture.h"

using Corvane::AdsController;
using namespace Engine;

namespace {

// The real network, facade and overlay on a 375 x 812 screen, with a button standing in for the
// board under the ad.
class SampleAdOverlayTest : public Testing::PresentationFixture {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test begins without a
    // loaded rewarded video. The board button stretches over the whole canvas to catch a press
    // that leaks through anywhere.
    void SetUp() override {
        PresentationFixture::SetUp();
        Corvane::TimeUtils::fakeNowMilliseconds = 1'700'000'000'000;
        network = AdsSdk::Install<LocalAdNetwork>(LocalAdMode::Local);
        GameObject::Create("Ads")->AddComponent<AdsController>();

        auto* canvas = GameObject::Create("GameCanvas");
        canvas->AddComponent<Canvas>();
        auto* board = GameObject::Create("Board", &canvas->transform);
        board->AddComponent<RectTransform>()->Stretch();
        board->AddComponent<UI::Image>()->color = Color::Hex(0x204060);
        board->AddComponent<UI::Button>()->AddListener([this] { ++boardPresses; });

        world().SendApplicationPause(false);
        StepSeconds(3);  // initialised, both kinds loaded
        ASSERT_TRUE(network->IsRewardedVideoAvailable());
    }
    // The ASSERT returns from this helper only; a test that calls it goes on.
    void WatchRewarded() {
        AdsController::ShowRewardedAds([this] { ++rewards; }, [this](const std::string&) { ++failures; });
        Step();
        ASSERT_NE(SampleAdOverlay::Current(), nullptr);
    }

    LocalAdNetwork* network = nullptr;
    int boardPresses = 0;
    int rewards = 0;
    int failures = 0;
};

TEST_F(SampleAdOverlayTest, OverlayIsDrawnOverTheGameAndClearlyLabelled) {
    WatchRewarded();
    std::string error;
    auto renderer = Renderer::CreateHeadless(375, 812, &error);
    ASSERT_NE(renderer, nullptr) << error;
    renderer->Render();
    Image frame = renderer->Capture();
    auto rgb = [&](float x, float yFromTop) { return frame.At(static_cast<int>(x), static_cast<int>(yFromTop)) >> 8; };
    EXPECT_EQ(rgb(370, 800), 0x0B1020u) << "the backdrop covers the whole game";
    EXPECT_EQ(rgb(20, 28), 0xFFC53Du) << "the SAMPLE AD badge";
    auto* text = world().Find("Badge")->GetComponentInChildren<UI::Text>();
    EXPECT_EQ(text->text, "SAMPLE AD");
}

TEST_F(SampleAdOverlayTest, PressesNeverReachTheBoardWhileTheAdIsUp) {
    WatchRewarded();
    const Vector2 points[] = {{10, 10}, {187, 406}, {365, 700}, {187, 60}};
    for (Vector2 p : points) {
        Input::SetMousePosition(p);
        EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
        Click(p);
    }
    EXPECT_EQ(boardPresses, 0);

    StepSeconds(network->timing().rewardedCountdown);
    ClickObject("CloseButton");
    Step();
    EXPECT_EQ(SampleAdOverlay::Current(), nullptr);
    // The same middle point was pressed under the ad without effect, so the press counted now
    // shows that the overlay alone was blocking it.
    Click({187, 406});
    EXPECT_EQ(boardPresses, 1) << "the board works again once the ad is closed";
}

TEST_F(SampleAdOverlayTest, RewardOnlyAfterTheCountdown) {
    struct Case {
        const char* name;
        float watchSeconds;
        const char* button;
        int rewards;
    };
    // The last two rows bracket the end of the countdown: at 4.8 s leaving earns nothing, at 5.1 s
    // the close button exists and the reward is paid.
    const Case cases[] = {
        {"skipped at once", 0.5f, "SkipButton", 0},
        {"skipped a moment before the end", 4.8f, "SkipButton", 0},
        {"watched to the end", 5.1f, "CloseButton", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rewards = 0;
        Corvane::TimeUtils::fakeNowMilliseconds += 10'000;  // past the facade's pacing
        StepSeconds(2);                                     // the next video has loaded
        WatchRewarded();
        EXPECT_EQ(world().Find("CloseButton"), nullptr) << "no close button during the countdown";
        StepSeconds(c.watchSeconds);
        ClickObject(c.button);
        Step();
        EXPECT_EQ(SampleAdOverlay::Current(), nullptr);
        EXPECT_EQ(rewards, c.rewards);
        // A skip is neither a reward nor a failure. The counter is not reset between cases, so it
        // has to stay 0 throughout.
        EXPECT_EQ(failures, 0);
    }
}

TEST_F(SampleAdOverlayTest, GameTimeStandsStillBehindTheAd) {
    Time::timeScale = 1;
    int continues = 0;
    AdsController::ShowIntertitialAds([&] { ++continues; }, nullptr);
    Step();
    ASSERT_NE(SampleAdOverlay::Current(), nullptr);
    EXPECT_FALSE(SampleAdOverlay::Current()->rewarded());
    EXPECT_EQ(world().Find("SkipButton"), nullptr) << "an interstitial has no skip";
    double before = Time::time;
    // The overlay's countdown runs out although Time::time does not move, so it cannot be measured
    // in game time; the comparison below is exact and allows not even one frame.
    StepSeconds(network->timing().interstitialCountdown + 0.1f);
    EXPECT_EQ(Time::time, before);
    ClickObject("CloseButton");
    Step();
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(Time::timeScale, 1);
    Step();
    EXPECT_GT(Time::time, before);
}

}  // namespace

namespace {

TEST_F(SampleAdOverlayTest, AdOutlivingItsNetworkOrItsWorldIsHarmless) {
    WatchRewarded();
    AdsSdk::SetCurrent(nullptr);  // the network goes while its ad is up
    network = nullptr;
    // The overlay has to close and drop the reward with no network left to report to.
    ClickObject("SkipButton");
    Step();
    EXPECT_EQ(SampleAdOverlay::Current(), nullptr);
    EXPECT_EQ(rewards, 0);

    AdsController::ResetForTests();  // a fresh SDK needs initialising again
    network = AdsSdk::Install<LocalAdNetwork>(LocalAdMode::Local);
    GameObject::Create("Ads")->AddComponent<AdsController>();
    world().SendApplicationPause(false);
    StepSeconds(3);
    Corvane::TimeUtils::fakeNowMilliseconds += 10'000;
    WatchRewarded();
    world().Reset();  // the world goes while the ad is up
    // The network outlives the overlay here and must still learn that the ad is over, and the time
    // scale must return to 1 or later play would stand still.
    EXPECT_FALSE(network->IsShowing());
    EXPECT_EQ(Time::timeScale, 1);
}

}  // namespace
