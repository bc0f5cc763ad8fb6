/*
 * Runs the registered scenes through Loader and checks what is active after each frame, what
 * survives a change of scene and how the back key and an unknown name are handled. A load goes
 * through LoadingScene and needs two frames, so tests step twice before relying on the new scene.
 */
#include <gtest/gtest.h>

#include "platform/core/Haptics.h"
#include "scenes/Scenes.h"
#include "shell/GlobalSettings.h"
#include "shell/Loader.h"
#include "support/WorldFixture.h"

using Corvane::GlobalSettings;
using Corvane::Loader;

namespace {

class SceneFlowTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        auto haptics = std::make_unique<Engine::RecordingHaptics>();
        // Ownership moves to Haptics on the next line; the raw pointer is kept to read the
        // recorded calls.
        haptics_ = haptics.get();
        Engine::Haptics::Set(std::move(haptics));
        Corvane::RegisterAllScenes();
    }
    std::string Active() { return world().GetActiveScene().name; }
    Engine::RecordingHaptics* haptics_ = nullptr;
};

// Loader's enum values are not positions in this list: GlimmerGameScene is 2 in the enum but sits
// at index 1, so the two must not be mixed.
TEST_F(SceneFlowTest, BuildIndexesFollowTheSceneList) {
    auto scenes = world().RegisteredScenes();
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[0].name, "MainMenuScene");
    EXPECT_EQ(scenes[1].name, "GlimmerGameScene");
    EXPECT_EQ(scenes[2].name, "TimeRushGameScene");
    EXPECT_EQ(Loader::SceneName(Loader::Scene::TimeRushGameScene), "TimeRushGameScene");
    EXPECT_EQ(static_cast<int>(Loader::Scene::GlimmerGameScene), 2);
}

TEST_F(SceneFlowTest, LoadShowsTheLoadingSceneForOneFrame) {
    world().LoadSceneImmediate("GlimmerGameScene");
    Step();
    Loader::Load(Loader::Scene::MainMenuScene);
    EXPECT_EQ(Active(), "GlimmerGameScene");  // applied at the frame boundary
    Step();
    EXPECT_EQ(Active(), "LoadingScene");
    Step();
    EXPECT_EQ(Active(), "MainMenuScene");
    Step(3);
    EXPECT_EQ(Active(), "MainMenuScene");
    EXPECT_EQ(Loader::targetScene, Loader::Scene::MainMenuScene);
}

TEST_F(SceneFlowTest, SecondGlobalSettingsRemovesItselfAndTheFirstSurvives) {
    world().LoadSceneImmediate("MainMenuScene");
    GlobalSettings* first = GlobalSettings::Instance;
    ASSERT_NE(first, nullptr);
    // Marks the first object: finding 9000 again after returning to the menu shows that the
    // settings were kept and not created afresh. The haptics count staying at 1 shows that the
    // duplicate didn't initialise them again.
    first->timerushUnlockScore = 9000;
    Step();
    EXPECT_EQ(Engine::Time::targetFrameRate, 60);
    EXPECT_EQ(haptics_->initCount, 1);

    Loader::Load(Loader::Scene::GlimmerGameScene);
    Step(2);
    EXPECT_EQ(Active(), "GlimmerGameScene");
    EXPECT_EQ(GlobalSettings::Instance, first);
    Loader::Load(Loader::Scene::MainMenuScene);
    Step(3);
    EXPECT_EQ(Active(), "MainMenuScene");
    EXPECT_EQ(GlobalSettings::Instance, first);
    EXPECT_EQ(GlobalSettings::Instance->GetTimerushUnlockScore(), 9000);
    EXPECT_EQ(world().FindObjectsOfType<GlobalSettings>().size(), 1u);
    EXPECT_EQ(haptics_->initCount, 1);
}

// The game scene is tried first, after a visit to the menu, so a menu handler that outlived its
// scene would be caught. Input is reset in between so that the second Escape counts as a new
// press.
TEST_F(SceneFlowTest, BackKeyQuitsOnlyInTheMainMenu) {
    world().LoadSceneImmediate("MainMenuScene");
    Step();
    Loader::Load(Loader::Scene::GlimmerGameScene);
    Step(2);
    world().hooks.pollInput = [] {
        Engine::Input::BeginFrame();
        Engine::Input::PressKey(Engine::KeyCode::Escape);
    };
    Step();
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    Engine::Input::Reset();
    world().hooks.pollInput = {};
    Loader::Load(Loader::Scene::MainMenuScene);
    Step(2);
    world().hooks.pollInput = [] {
        Engine::Input::BeginFrame();
        Engine::Input::PressKey(Engine::KeyCode::Escape);
    };
    Step();
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

TEST_F(SceneFlowTest, UnknownSceneIsReportedAndNothingChanges) {
    world().LoadSceneImmediate("MainMenuScene");
    // Capturing starts after the menu has loaded, so the single error counted comes from the
    // unknown name.
    Engine::Log::Capture log;
    world().LoadScene("NoSuchScene");
    Step();
    EXPECT_EQ(Active(), "MainMenuScene");
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
