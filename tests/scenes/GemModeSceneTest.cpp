/*
 * Registers a small scene made by the shared gem-mode builder, loads it, and checks that its parts
 * are connected and laid out. The scene callback supplies the board and copies the resulting parts
 * into the fixture, where the tests read them. It also adds a prop after the builder has returned,
 * to prove that the manager collects props late enough to see it.
 */
#include <gtest/gtest.h>

#include "gem/AIEventManager.h"
#include "platform/core/Camera.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "props/PropsActionManager.h"
#include "scenes/GemModeScene.h"
#include "shell/PauseDialogUI.h"
#include "gem/Toast.h"
#include "support/PresentationFixture.h"

namespace {

using Corvane::GemBoard;

// Both interactions finish at once by calling done, and the affected area is empty, so the prop
// leaves the board alone.
struct TestProp : Corvane::BasePropsAction {
    void Interact(Corvane::BaseLevelGrid*, int, int, std::function<void()> done) override { done(); }
    void GemInteract(Corvane::BaseLevelGrid*, int, int, std::function<void()> done) override { done(); }
    std::vector<Corvane::GemGridPosition*> GetPropsAreaGridPositionList(int, int) override { return {}; }
};

// A mode built on the kit, as a scene: its parts are kept for the test to look at.
class GemModeSceneTest : public Testing::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        world().RegisterScene("KitScene", 0, [this] {
            auto scene = Corvane::BuildGemModeScene(Corvane::GemModeSpec{}, [] {
                GemBoard board = Corvane::CreateGemBoard();
                board.mission->Load(1);
                return board;
            });
            // This ASSERT returns from the scene callback only; SetUp goes on, with the fixture's
            // parts still unset.
            ASSERT_TRUE(scene.ok);
            // A prop added after the manager, as a props builder does.
            lateProp = scene.propsActionManager->gameObject()->AddComponentWith<TestProp>(
                [this](TestProp& p) { p.propsSO = &kind; });
            parts = scene;
            board = scene.board;
        });
        world().LoadSceneImmediate("KitScene");
        Step();
    }

    // Props are looked up by the address of this object, so it must stay in place while the scene
    // uses it.
    Corvane::PropsSO kind{"hammer"};
    TestProp* lateProp = nullptr;
    Corvane::GemModeParts parts;
    GemBoard board;
};

TEST_F(GemModeSceneTest, PropsAddedAfterTheManagerAreFound) {
    auto* manager = parts.propsActionManager;
    // The default spec brings no props of its own, so the late one is the only entry.
    ASSERT_EQ(manager->basePropsActionArray.size(), 1u);
    EXPECT_EQ(manager->basePropsActionArray[0], lateProp);
    EXPECT_EQ(manager->FindPropsAction(&kind), lateProp);
}

TEST_F(GemModeSceneTest, SharedPartsAreWiredAndPlaced) {
    EXPECT_EQ(Corvane::AIEventManager::Instance, parts.eventHub);
    EXPECT_EQ(Corvane::Toast::Instance, parts.toast);
    EXPECT_FALSE(parts.pauseDialog->IsShown());
    EXPECT_FALSE(parts.gameOverDialog->IsShown());
    EXPECT_EQ(parts.pauseDialog->_page, "classic");
    EXPECT_EQ(board.levelGrid->glimmerVisual, board.glimmerVisual);

    // The prop-button row sits between the board's frame and the bottom of the screen.
    const Engine::Rect row = parts.propButtonRow->WindowRect();
    auto* frame = world().Find("BoardFrame");
    ASSERT_NE(frame, nullptr);
    const Engine::Vector3 centre = frame->transform.position();
    const float halfHeight = frame->GetComponent<Engine::SpriteRenderer>()->size.y / 2;
    const Engine::Vector3 bottom = parts.camera->WorldToScreenPoint(centre - Engine::Vector3(0, halfHeight, 0));
    // WindowRect measures y down from the top, while WorldToScreenPoint measures it up from the
    // bottom. Subtracting from the screen height brings the frame's lower edge into the row's
    // terms.
    EXPECT_GE(row.y, static_cast<float>(Engine::Screen::height) - bottom.y);
    EXPECT_LT(row.y + row.height, static_cast<float>(Engine::Screen::height));
    EXPECT_GT(row.width, 300);
}

}  // namespace
