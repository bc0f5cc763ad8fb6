/*
 * Loads scenes with ad facades switched on and then off, and checks that AdsController exists only
 * in the first case while analytics is there in both.
 */
#include <gtest/gtest.h>

#include "scenes/Scenes.h"
#include "scenes/ServiceFacades.h"
#include "services/AdsController.h"
#include "services/AnalyticController.h"
#include "shell/GlobalSettings.h"
#include "support/WorldFixture.h"

using Corvane::AdsController;

namespace {

class ServiceFacadesTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Corvane::RegisterAllScenes();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        // The switch is not part of the world, so it is put back for later tests.
        Corvane::SetAdsFacadesEnabled(true);
    }
};

TEST_F(ServiceFacadesTest, AdsNoneLeavesEveryFacadeOut) {
    // On comes first, so the second pass also proves that the earlier facade is gone.
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "--ads local" : "--ads none");
        Corvane::SetAdsFacadesEnabled(enabled);
        for (const char* scene : {"MainMenuScene", "AdsPreviewScene"}) {
            SCOPED_TRACE(scene);
            world().LoadSceneImmediate(scene);
            EXPECT_EQ(world().FindObjectsOfType<AdsController>().size(), enabled ? 1u : 0u);
            EXPECT_EQ(AdsController::Instance() != nullptr, enabled);
        }
        // The helper itself returns null when ads are off, which covers code that calls it outside
        // a scene load.
        EXPECT_EQ(Corvane::AddAdsFacade(Engine::GameObject::Create("Extra")) != nullptr, enabled);
        world().LoadSceneImmediate("MainMenuScene");
        EXPECT_EQ(world().FindObjectsOfType<Corvane::AnalyticController>().size(), 1u)
            << "analytics starts from the main menu either way";
    }
}

}  // namespace
