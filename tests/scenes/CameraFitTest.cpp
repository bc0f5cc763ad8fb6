/*
 * Builds a game scene at one window size, resizes the window through a list of sizes, and checks
 * after each change that the named sprites still lie inside the main camera's view. The scene name
 * and its sprites come from the test parameter, so one test body serves both scenes. Window size
 * is set through the shared Screen fields and takes effect in the frame stepped afterwards. Going
 * back to the first size must restore the camera size, which catches fits that drift from one
 * resize to the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "scenes/Scenes.h"
#include "support/PresentationFixture.h"

namespace {

struct FitCase {
    const char* scene;
    std::set<std::string> mustShow;  // sprites (by object name) that must stay wholly on screen
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.scene; }

// Each scene is built at one window size, then the window is resized: whatever the size, the
// board and (in the block puzzle) the tray stay inside the camera's view.
class CameraFitTest : public Testing::PresentationFixture, public testing::WithParamInterface<FitCase> {
protected:
    void Resize(int w, int h) {
        Engine::Screen::width = w;
        Engine::Screen::height = h;
        Step();
    }
    // The ASSERT here leaves only this helper, not the calling test. Sprites are matched by object
    // name, so one name can cover many sprites, as with SubBlock.
    void ExpectShown(const char* when) {
        Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const Engine::Rect view = camera->ViewRect();
        int checked = 0;
        for (auto* sprite : world().FindObjectsOfType<Engine::SpriteRenderer>()) {
            if (!GetParam().mustShow.count(sprite->gameObject()->name)) continue;
            const Engine::Rect r = sprite->bounds();
            // A thousandth of the view height absorbs float rounding: a view 90 units high allows
            // 0.09.
            const float slack = 1e-3f * view.height;
            EXPECT_TRUE(r.x >= view.x - slack && r.y >= view.y - slack && r.x + r.width <= view.x + view.width + slack &&
                        r.y + r.height <= view.y + view.height + slack)
                << when << ": " << sprite->gameObject()->name << " at x " << r.x << ".." << r.x + r.width << ", y " << r.y
                << ".." << r.y + r.height << " leaves the view x " << view.x << ".." << view.x + view.width << ", y "
                << view.y << ".." << view.y + view.height;
            ++checked;
        }
        // Without this count a renamed or absent sprite would let the check pass with nothing
        // compared.
        EXPECT_GT(checked, 0) << when;
        // The prop-button row stays tucked under the board's frame.
        if (auto* row = world().Find("PropButtonRow")) {
            auto* frame = world().Find("BoardFrame")->GetComponent<Engine::SpriteRenderer>();
            // bounds().y is the lower edge, and screen y grows upward here, so the row's top is
            // box.y + box.height.
            const float frameBottom = camera->WorldToScreenPoint({0, frame->bounds().y, 0}).y;
            const Engine::Rect box = row->GetComponent<Engine::RectTransform>()->ScreenRect();
            EXPECT_LT(box.y + box.height, frameBottom) << when;
            // The gap may be at most 3% of the screen height, about 24 pixels at 812.
            EXPECT_GT(box.y + box.height, frameBottom - 0.03f * static_cast<float>(Engine::Screen::height)) << when;
        }
    }
};

TEST_P(CameraFitTest, BoardStaysInViewAtEveryWindowSizeAndAfterEachResize) {
    const std::pair<int, int> sizes[] = {{375, 812}, {300, 900}, {600, 800}, {240, 800}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at build");
        Engine::Screen::width = w;
        Engine::Screen::height = h;
        Corvane::RegisterAllScenes();
        world().LoadSceneImmediate(GetParam().scene);
        Step(2);
        ExpectShown("as built");
        const float designSize = Engine::Camera::main()->orthographicSize;
        // The list includes the build size itself, so a resize that changes nothing is covered
        // too.
        for (auto [w2, h2] : sizes) {
            Resize(w2, h2);
            ExpectShown(("resized to " + std::to_string(w2) + "x" + std::to_string(h2)).c_str());
        }
        Resize(w, h);
        EXPECT_FLOAT_EQ(Engine::Camera::main()->orthographicSize, designSize) << "back at the size it was built at";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CameraFitTest,
                         testing::Values(FitCase{"GlimmerGameScene", {"BoardFrame"}},
                                         FitCase{"BlockPuzzleScene", {"BoardFrame", "SubBlock"}}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
