/*
 * Runs a small world frame by frame and checks the press flag and world position that UserInput
 * publishes for mouse and touch, then how PlayerInputActions accepts or rejects its JSON
 * definition. The input tests change the pointer state, call Step, and then read the value,
 * because a change shows once a frame has run. The fixture's camera fixes the pixel to world scale
 * behind the expected positions.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Camera.h"
#include "services/UserInput.h"
#include "support/PresentationFixture.h"

using namespace Engine;
using Corvane::PlayerInputActions;
using Corvane::UserInput;

namespace {

class UserInputTest : public Testing::PresentationFixture {
protected:
    UserInput* input = nullptr;
    void SetUp() override {
        PresentationFixture::SetUp();
        auto* cam = GameObject::Create("Main Camera");
        // Half height 4.06 makes the view 8.12 units tall, which is 812 pixels at this scale.
        // Pixel (187.5, 406) is world (0, 0), so (287.5, 506), 100 pixels further on both axes, is
        // (1, 1).
        cam->AddComponent<Camera>()->orthographicSize = 4.06f;  // 100 pixels per unit
        input = GameObject::Create("UserInput")->AddComponent<UserInput>();
    }
};

TEST_F(UserInputTest, ReadsNotPressedAtOriginBeforeTheFirstUpdate) {
    EXPECT_FALSE(input->FrameInput().wasPressedThisFrame);
    EXPECT_EQ(input->FrameInput().MouseWordPosition, Vector2(0, 0));
    EXPECT_EQ(input->FrameInput().ToString(), "False (0.00, 0.00)");
}

TEST_F(UserInputTest, HeldPressCountsOnItsFirstFrameOnly) {
    MouseDown({287.5f, 506});
    Step();
    EXPECT_TRUE(input->FrameInput().wasPressedThisFrame);
    EXPECT_NEAR(input->FrameInput().MouseWordPosition.x, 1, 1e-4);
    EXPECT_NEAR(input->FrameInput().MouseWordPosition.y, 1, 1e-4);
    Step(5);  // still held
    EXPECT_FALSE(input->FrameInput().wasPressedThisFrame);
    Queue([] { Input::SetMousePosition({187.5f, 406}); });
    Step();
    EXPECT_NEAR(input->FrameInput().MouseWordPosition.x, 0, 1e-4);  // followed without a press
    // The button has been down since the first MouseDown, so a frame with it released must pass
    // before another press counts as new.
    MouseUp({187.5f, 406});
    Step();
    MouseDown({187.5f, 406});
    Step();
    EXPECT_TRUE(input->FrameInput().wasPressedThisFrame);
}

TEST_F(UserInputTest, DevicePathUsesTouchesAndIgnoresTheMouse) {
    Step();
    MouseDown({100, 100});
    Step();
    EXPECT_FALSE(input->GatherInput().wasPressedThisFrame);
    Queue([] { Input::FeedTouch(3, TouchPhase::Began, {287.5f, 406}); });
    Step();
    auto v = input->GatherInput();
    EXPECT_TRUE(v.wasPressedThisFrame);
    EXPECT_NEAR(v.MouseWordPosition.x, 1, 1e-4);
    Step();
    EXPECT_FALSE(input->GatherInput().wasPressedThisFrame);

    input->SetEnabled(false);  // disabled: the value keeps its last state
    MouseDown({187.5f, 406});
    auto before = input->FrameInput();
    Step();
    EXPECT_EQ(input->FrameInput().wasPressedThisFrame, before.wasPressedThisFrame);
}

TEST(PlayerInputActions, MissingMapOrActionFailsNamingIt) {
    PlayerInputActions ok;
    EXPECT_EQ(ok.Player().Tap->name, "Tap");
    EXPECT_EQ(ok.Player().Touch->name, "Touch");
    int count = 0;
    for (auto* a : ok) count += a ? 1 : 0;
    EXPECT_EQ(count, 2);

    struct Case {
        std::string definition;
        std::string named;
    };
    // Each definition lacks one thing and the error must contain the matching fragment: with Touch
    // present but Tap absent, it must name 'Tap'.
    const Case cases[] = {
        {R"({"maps": [{"name": "UI", "actions": []}]})", "'Player'"},
        {R"({"maps": [{"name": "Player", "actions": [{"name": "Touch"}]}]})", "'Tap'"},
        {R"({"maps": [{"name": "Player", "actions": [{"name": "Tap"}]}]})", "'Touch'"},
        {R"({"maps": )", "JSON"},
    };
    for (auto& c : cases) {
        try {
            PlayerInputActions bad(c.definition);
            // Reached only if the constructor did not throw, so a silently accepted definition
            // fails the test.
            ADD_FAILURE() << "accepted " << c.definition;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace
