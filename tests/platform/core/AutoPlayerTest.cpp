#include <gtest/gtest.h>

#include "platform/core/AutoPlayer.h"
#include "platform/core/UI.h"
#include "support/PresentationFixture.h"

using namespace Engine;

namespace {

// Presses one button by name after a short look, as the players do with a dialog just opened.
class PressOnce : public AutoPlayer {
public:
    std::string target;

protected:
    void Plan() override {
        if (planned_) return Wait(1);
        planned_ = true;
        Wait(2);
        PressButton(target);
    }

private:
    bool planned_ = false;
};

class AutoPlayerTest : public Testing::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // The player acts in the input step, before the UI reads the pointer, as in the game.
        world().hooks.pollInput = [] {
            Input::BeginFrame();
            AutoPlayer::Drive();
            EventSystem::Process();
        };
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        AutoPlayer::ResetRegistry();
        PresentationFixture::TearDown();
    }
    GameObject* canvas = nullptr;
};

TEST_F(AutoPlayerTest, PressLandsWhereTheButtonIsWhenItLandsNotWhereItWasPlanned) {
    // A panel growing in from its centre: at half size, Bottom's centre is where Middle will be.
    auto* panel = GameObject::Create("Panel", &canvas->transform);
    auto* rt = panel->AddComponent<RectTransform>();
    rt->SetAnchor({0.5f, 0.5f});
    rt->sizeDelta = {300, 400};
    MakeButton("Top", {150, 300}, panel);
    MakeButton("Middle", {150, 160}, panel);
    MakeButton("Bottom", {150, 100}, panel);
    panel->transform.localScale = {0.5f, 0.5f, 1};

    auto* player = AutoPlayer::AddPlayer<PressOnce>();
    player->target = "Bottom";
    Step();  // plans on the half-grown panel
    panel->transform.localScale = Vector3::one();
    for (int i = 0; i < 6; ++i) Step();
    EXPECT_EQ(clicks, std::vector<std::string>{"Bottom"});
}

}  // namespace
