#include <gtest/gtest.h>

#include <string>

#include "block/GameManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "platform/core/Audio.h"
#include "platform/core/Input.h"
#include "platform/core/StateDump.h"
#include "platform/core/UI.h"
#include "platform/standins/LocalAdNetwork.h"
#include "platform/standins/SampleAdOverlay.h"
#include "scenes/Scenes.h"
#include "shell/KeyboardFocus.h"
#include "support/PresentationFixture.h"

namespace {

// The keys on the real scenes' dialogs, headless.
class KeyboardFocusTest : public Testing::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::Audio::Set(std::make_unique<Engine::RecordingAudio>());
        Corvane::RegisterAllScenes();
    }
    void TearDown() override {
        PresentationFixture::TearDown();
        Engine::Audio::ResetForTests();
    }
    void Press(Engine::KeyCode key) {
        Queue([key] { Engine::Input::PressKey(key); });
        Step();
        Queue([key] { Engine::Input::ReleaseKey(key); });
        Step();
    }
    bool Shown(const char* name) {
        auto* o = world().Find(name);
        return o && o->activeInHierarchy();
    }
};

// Return with no button focused presses the open dialog's first button, and only that: the
// board beneath never takes the same press as a tap.
TEST_F(KeyboardFocusTest, ReturnInAPauseDialogPressesItsFirstButton) {
    world().LoadSceneImmediate("GlimmerGameScene");
    Step();
    StepSeconds(3.2f);  // the stage banner
    auto* ai = world().FindObjectOfType<Corvane::GlimmerActionAI>();
    ASSERT_EQ(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser);
    Press(Engine::KeyCode::Escape);
    ASSERT_TRUE(Shown("PauseDialog"));
    StepSeconds(0.3f);
    Press(Engine::KeyCode::Return);
    EXPECT_FALSE(Shown("PauseDialog")) << "Resume";
    EXPECT_EQ(ai->state, Corvane::GlimmerActionAI::State::WaitingForUser) << "the cursor cell was not tapped";
    EXPECT_EQ(world().FindObjectOfType<Corvane::GlimmerManager>()->GetScore(), 0);

    // The block puzzle's pause; over its Restart question Return keeps the game.
    world().LoadSceneImmediate("BlockPuzzleScene");
    Step();
    auto* manager = world().FindObjectOfType<Corvane::GameManager>();
    manager->SetScore(40);
    Press(Engine::KeyCode::Escape);
    ASSERT_TRUE(Shown("PauseDialog"));
    StepSeconds(0.3f);
    ClickObject("PauseRestartButton");
    ASSERT_TRUE(Shown("PauseConfirm"));
    StepSeconds(0.3f);
    Press(Engine::KeyCode::Return);
    EXPECT_FALSE(Shown("PauseConfirm"));
    EXPECT_TRUE(Shown("PauseDialog"));
    EXPECT_EQ(manager->Score(), 40);
    Press(Engine::KeyCode::Return);
    EXPECT_FALSE(Shown("PauseDialog")) << "Resume";
    EXPECT_EQ(manager->Score(), 40);
}

// The sample ad covers every scene canvas; the focus ring Tab moves over its buttons is drawn over it.
TEST_F(KeyboardFocusTest, TabOnAnAdDrawsTheRingOverIt) {
    world().LoadSceneImmediate("MainMenuScene");
    Step();
    Engine::LocalAdNetwork network;
    Engine::SampleAdOverlay* ad = Engine::SampleAdOverlay::Show(network, {true, 5, {}});
    Step();
    Press(Engine::KeyCode::Tab);
    auto* focus = Corvane::KeyboardFocus::Current;
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_EQ(focus->Focused()->gameObject()->name, "SkipButton");
    ASSERT_TRUE(focus->ring->gameObject()->activeInHierarchy());
    auto* ringCanvas = focus->ring->GetComponent<Engine::RectTransform>()->canvas();
    auto* adCanvas = ad->GetComponent<Engine::Canvas>();
    ASSERT_TRUE(ringCanvas && adCanvas);
    EXPECT_GT(ringCanvas->sortingOrder, adCanvas->sortingOrder);
    // The ring sits around the button it names.
    Engine::Rect ring = focus->ring->GetComponent<Engine::RectTransform>()->ScreenRect();
    Engine::Rect button = focus->Focused()->GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_LT(ring.x, button.x);
    EXPECT_GT(ring.x + ring.width, button.x + button.width);
    ad->Close();
    Step();
}

}  // namespace
