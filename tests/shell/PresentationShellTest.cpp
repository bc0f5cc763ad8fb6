/*
 * Steps frames by hand to check three self-running presentation components: a camera that adapts
 * to the screen shape, a panel that grows when shown and a toast that hides itself. Expected
 * values follow from the frame length of 1/60 s, so the number of steps before each check matters.
 */
#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Screen.h"
#include "shell/AutoResolutionCamera.h"
#include "shell/ScaleUp.h"
#include "gem/Toast.h"
#include "support/PresentationFixture.h"

using namespace Engine;
using Corvane::AutoResolutionCamera;
using Corvane::ScaleUp;
using Corvane::Toast;

namespace {

class PresentationShellTest : public Testing::PresentationFixture {};

// Width over height decides: 1080/2400 = 0.45 is narrower than 375/812, about 0.462, so the size
// grows from 5 to about 5.13. The other shapes are at or above that ratio and keep 5. The second
// step shows that the widening isn't applied again to its own result.
TEST_F(PresentationShellTest, CameraFitWidensOnlyNarrowScreens) {
    struct Case {
        int w, h;
        float size;
    };
    const Case cases[] = {{1080, 2400, 5.1306f}, {1080, 1920, 5}, {375, 812, 5}, {750, 812, 5}};
    for (auto& c : cases) {
        World::Reset();
        Screen::width = c.w;
        Screen::height = c.h;
        auto* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>()->orthographicSize = 5;
        cam->AddComponent<AutoResolutionCamera>();
        Step();
        EXPECT_NEAR(cam->GetComponent<Camera>()->orthographicSize, c.size, 1e-3) << c.w << "x" << c.h;
        Step();
        EXPECT_NEAR(cam->GetComponent<Camera>()->orthographicSize, c.size, 1e-3) << "applied once only";
    }
}

TEST_F(PresentationShellTest, ScaleUpPopsInEachTimeItIsShown) {
    auto* panel = GameObject::Create("Panel");
    auto* pop = panel->AddComponent<ScaleUp>();
    // A straight line makes the scale equal to the elapsed share of the time: 6 of 12 frames give
    // 0.5.
    pop->curve = [](float t) { return t; };
    EXPECT_EQ(panel->transform.localScale, Vector3::zero());
    Step(6);  // 0.1 s of 0.2 s
    EXPECT_NEAR(panel->transform.localScale.x, 0.5f, 0.02f);
    Step(10);
    EXPECT_EQ(panel->transform.localScale, Vector3::one());
    panel->SetActive(false);
    panel->SetActive(true);  // the first step runs at once, with this frame's delta
    EXPECT_NEAR(panel->transform.localScale.x, 1.f / 12, 1e-4);
    Step(20);
    EXPECT_EQ(panel->transform.localScale, Vector3::one());

    // Motion reduced: the same pop-in in 0.1 s.
    PreferenceStore::SetInt("setting_motion", 0);
    panel->SetActive(false);
    panel->SetActive(true);
    // The pop-in now lasts 6 frames. One ran on activation and three more follow, hence 4/6.
    Step(3);
    EXPECT_NEAR(panel->transform.localScale.x, 4.f / 6, 1e-4);
    Step(3);
    EXPECT_EQ(panel->transform.localScale, Vector3::one());

    auto* instant = GameObject::Create("Instant");
    instant->SetActive(false);
    // The time is set while the object is inactive, so the pop-in starts with 0 and is complete on
    // activation.
    instant->AddComponent<ScaleUp>()->scaleUpTime = 0;
    instant->SetActive(true);
    EXPECT_EQ(instant->transform.localScale, Vector3::one());
}

TEST_F(PresentationShellTest, SecondToastKeepsTheFirstOnesTimer) {
    Toast::ShowToast("nobody listens");  // no toast yet: nothing happens
    auto* banner = GameObject::Create("Toast");
    auto* label = GameObject::Create("Label", &banner->transform)->AddComponent<UI::Text>();
    auto* toast = banner->AddComponent<Toast>();
    toast->toastText = label;
    EXPECT_EQ(Toast::Instance, toast);
    // This frame must pass before the first message, or the toast's own first-frame hiding would
    // take the message away.
    Step();
    EXPECT_FALSE(banner->activeSelf());  // hides itself on its first frame

    Toast::ShowToast("first");
    EXPECT_TRUE(banner->activeSelf());
    StepSeconds(1);
    Toast::ShowToast("second");
    EXPECT_EQ(label->text, "second");
    StepSeconds(1.05f);
    EXPECT_FALSE(banner->activeSelf());  // two seconds after the first one

    Toast::ShowToast("third");
    StepSeconds(1.9f);
    EXPECT_TRUE(banner->activeSelf());  // a fresh showing gets its full two seconds
    StepSeconds(0.2f);
    EXPECT_FALSE(banner->activeSelf());

    Destroy(banner);
    Step();
    EXPECT_EQ(Toast::Instance, nullptr);
}

}  // namespace
