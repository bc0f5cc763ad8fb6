/*
 * Presses two prop buttons wired to fake ad and analytics SDKs and checks which way a press goes:
 * with stock it selects the prop, without stock it asks for a rewarded video whose reward adds one
 * unit. A refill request passes a limit in the button and a longer one in the facade, both read
 * from the fake clock. Stock sits in a shared repository and not in the button, so a reward can
 * land after the button has gone. Tests that want the facade create it themselves.
 */
#include <gtest/gtest.h>

#include "platform/core/Network.h"
#include "props/ActionButtonSingleUI.h"
#include "props/HammerPropsAction.h"
#include "props/PropsFixture.h"
#include "services/AdsController.h"
#include "services/Analytic.h"
#include "services/TimeUtils.h"
#include "gem/Toast.h"
#include "support/FakeAdsSdk.h"
#include "support/FakeAnalyticsSdk.h"

namespace {

using Corvane::ActionButtonSingleUI;
using Corvane::AdsController;
using Corvane::TimeUtils;

// A whole number of seconds, so offsets of 100 and 900 ms fall in the same second.
constexpr int64_t kStartMs = 1'700'000'000'000;

class ActionButtonTest : public Testing::PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        TimeUtils::fakeNowMilliseconds = kStartMs;
        ads = Engine::AdsSdk::Install<Testing::FakeAdsSdk>();
        ads->rewardedAvailable = true;
        analytics = Engine::AnalyticsSdk::Install<Testing::FakeAnalyticsSdk>();
        // Set by hand, as no analytics controller runs here; while it is false, clicks are
        // dropped.
        Corvane::Analytic::analyticsEnabled = true;
        rewardSub = Corvane::AIEventManager::OnReward.Subscribe([this] { ++rewards; });

        auto* toastObject = Engine::GameObject::Create("Toast");
        toastText = toastObject->AddComponent<Engine::UI::Text>();
        toastObject->AddComponentWith<Corvane::Toast>([&](Corvane::Toast& t) { t.toastText = toastText; });

        // Both props share one action class and differ only in their PropsSO, so a button cannot
        // find its own prop by type.
        hammer = AddProp<Corvane::HammerPropsAction>(&hammerSO, [](auto&) {});
        bomb = AddProp<Corvane::HammerPropsAction>(&bombSO, [](auto&) {});
        // MakeButton copies the manager pointer, so this call has to come before the buttons are
        // made.
        Manager();
        hammerButton = MakeButton(&hammerSO);
        bombButton = MakeButton(&bombSO);
        Step();
    }

    ActionButtonSingleUI* MakeButton(const Corvane::PropsSO* kind) {
        auto* root = Engine::GameObject::Create("PropsButton_" + kind->propsName);
        root->AddComponent<Engine::RectTransform>();
        auto* button = root->AddComponent<Engine::UI::Button>();
        auto* animator = root->AddComponent<Engine::Animator>();
        auto* ad = Engine::GameObject::Create("Ad", &root->transform)->AddComponent<Engine::UI::Image>();
        auto* badge = Engine::GameObject::Create("Badge", &root->transform);
        auto* count = Engine::GameObject::Create("Count", &badge->transform)->AddComponent<Engine::UI::Text>();
        return root->AddComponentWith<ActionButtonSingleUI>([&](ActionButtonSingleUI& b) {
            b.actionButton = button;
            b.animator = animator;
            b.adImage = ad;
            b.badgeObject = badge;
            b.countText = count;
            b.propsSO = kind;
            b.propsActionManager = manager;
        });
    }
    // The ad picture and the badge take turns; true needs the one shown and the other hidden.
    bool ShowsAd(ActionButtonSingleUI* b) const { return b->adImage->gameObject()->activeSelf() && !b->badgeObject->activeSelf(); }
    void Press(ActionButtonSingleUI* b) { b->actionButton->Press(); }
    // The "count" of each "click" event, in order.
    std::vector<int64_t> ClickCounts() const {
        std::vector<int64_t> out;
        for (auto& e : analytics->events) {
            if (e.name != "click") continue;
            // std::get throws on another stored type, so a count logged as anything but int64_t
            // fails the test.
            for (auto& p : e.parameters)
                if (p.name == "count") out.push_back(std::get<int64_t>(p.value));
        }
        return out;
    }
    void At(int64_t offsetMs) { TimeUtils::fakeNowMilliseconds = kStartMs + offsetMs; }

    Testing::FakeAdsSdk* ads = nullptr;
    Testing::FakeAnalyticsSdk* analytics = nullptr;
    Engine::UI::Text* toastText = nullptr;
    Corvane::HammerPropsAction* hammer = nullptr;
    Corvane::HammerPropsAction* bomb = nullptr;
    ActionButtonSingleUI* hammerButton = nullptr;
    ActionButtonSingleUI* bombButton = nullptr;
    int rewards = 0;
    Engine::Subscription rewardSub;
};

TEST_F(ActionButtonTest, EmptyStockRefillsByAdThenSelectsThenConsumes) {
    Engine::GameObject::Create("Ads")->AddComponent<AdsController>();
    Step();
    EXPECT_TRUE(ShowsAd(hammerButton));
    EXPECT_TRUE(ShowsAd(bombButton));

    Press(hammerButton);  // empty: an ad, no selection
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 1);
    EXPECT_FALSE(manager->HasSelectAction());
    // The reward is delivered by calling the facade's handler directly; it must add a unit, update
    // this button at once and raise OnReward, leaving the bomb's stock alone.
    AdsController::Instance()->ReardedVideoOnAdRewardedEvent({}, {});
    EXPECT_EQ(hammerButton->GetCount(), 1);
    EXPECT_FALSE(ShowsAd(hammerButton));
    EXPECT_EQ(hammerButton->countText->text, "1");
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(ShowsAd(bombButton));

    Press(hammerButton);  // stocked: selects and highlights
    EXPECT_EQ(manager->selectedAction, hammer);
    EXPECT_TRUE(hammerButton->IsActionSelected());
    EXPECT_TRUE(hammerButton->animator->GetBool("selected"));
    EXPECT_FALSE(bombButton->IsActionSelected());
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 1);
    // A click logs the stock found at the moment of the press: 0 before the refill, 1 after it.
    EXPECT_EQ(ClickCounts(), (std::vector<int64_t>{0, 1}));

    Build({"AB"});
    Use(hammer, 0, 0);  // the unit goes when the use starts
    EXPECT_EQ(hammerButton->GetCount(), 0);
    EXPECT_TRUE(ShowsAd(hammerButton));
    // The cast gives the null pointer a type so that an overload can be picked.
    manager->SetPropsAction(static_cast<Corvane::BasePropsAction*>(nullptr));
    EXPECT_FALSE(hammerButton->IsActionSelected());

    // Another prop's use leaves this stock alone; a use at 0 stays at 0.
    Corvane::PropsRepository::Instance().SetPropsCount(&hammerSO, 2);
    hammerButton->UpdatePropsCount();
    bomb->ActionStart(board, [] {}, true);
    EXPECT_EQ(hammerButton->GetCount(), 2);
    EXPECT_EQ(bombButton->GetCount(), 0);
}

TEST_F(ActionButtonTest, SelectingAnotherPropMovesTheHighlight) {
    Corvane::PropsRepository::Instance().SetPropsCount(&hammerSO, 3);
    Corvane::PropsRepository::Instance().SetPropsCount(&bombSO, 3);
    Press(hammerButton);
    Press(hammerButton);  // pressing again keeps it selected
    EXPECT_TRUE(hammerButton->IsActionSelected());
    Press(bombButton);
    EXPECT_FALSE(hammerButton->IsActionSelected());
    EXPECT_TRUE(bombButton->IsActionSelected());
    EXPECT_EQ(hammerButton->GetCount(), 3);  // selecting costs nothing
}

TEST_F(ActionButtonTest, RefillRequestsArePacedAndFailuresToasted) {
    Engine::GameObject::Create("Ads")->AddComponent<AdsController>();
    Step();
    At(100);
    Press(hammerButton);
    At(900);
    Press(hammerButton);  // same second: dropped before the facade
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 1);
    // The dropped press is logged as well, so logging comes before the pacing check.
    EXPECT_EQ(ClickCounts(), (std::vector<int64_t>{0, 0}));
    EXPECT_EQ(toastText->text, "");

    // This press comes 1.9 s after the video requested at 100 ms, clear of the button's limit but
    // short of the facade's.
    At(2000);
    Press(hammerButton);  // passes the button, but the facade wants 5 s between videos
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(toastText->text, "props building\ntry a moment later");

    // Now 5.9 s have passed since that video, so pacing is out of the way and the lost network is
    // the reason left to report.
    At(6000);
    Engine::Network::SetReachable(false);
    Press(bombButton);
    EXPECT_EQ(toastText->text, "network error. please check network.");
    // Reachability is global and would carry over into later tests.
    Engine::Network::SetReachable(true);
    EXPECT_EQ(hammerButton->GetCount(), 0);
}

TEST_F(ActionButtonTest, WithoutAnAdsFacadeAnEmptyButtonSaysItCannotBeRefilled) {
    At(100);
    Press(hammerButton);
    EXPECT_EQ(hammerButton->GetCount(), 0);
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 0);
    EXPECT_FALSE(manager->HasSelectAction());
    EXPECT_EQ(toastText->text, AdsController::kNoAdsMessage) << "the toast of the other refusals";
    EXPECT_EQ(rewards, 0);
    toastText->text = "";
    At(900);
    Press(hammerButton);  // same second: dropped, as with ads
    EXPECT_EQ(toastText->text, "");
}

TEST_F(ActionButtonTest, ARewardAfterTheButtonIsGoneStillStocks) {
    Engine::GameObject::Create("Ads")->AddComponent<AdsController>();
    Step();
    Press(hammerButton);
    Engine::Destroy(hammerButton->gameObject());
    // Destruction is completed by this step; afterwards the button pointer is dead, so the stock
    // is read from the repository.
    Step();
    AdsController::Instance()->ReardedVideoOnAdRewardedEvent({}, {});
    EXPECT_EQ(Corvane::PropsRepository::Instance().GetPropsCount(&hammerSO), 1);
}

}  // namespace
