/*
 * Dirties the shared static state of many engine and game classes, makes one reset call, and then
 * checks that each piece is back at its starting value. The single test depends on its order: the
 * registry's names are read first, then fakes are installed and statics changed, then the reset
 * runs and the checks follow. Installed objects are checked by their type, plain statics by their
 * value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "block/Repository.h"
#include "platform/standins/AdsSdk.h"
#include "platform/standins/AnalyticsSdk.h"
#include "platform/core/Application.h"
#include "platform/core/Audio.h"
#include "platform/core/Haptics.h"
#include "platform/core/Network.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/Screen.h"
#include "services/AdsController.h"
#include "services/Analytic.h"
#include "shell/Loader.h"
#include "services/TimeUtils.h"
#include "support/FakeAdsSdk.h"
#include "support/FakeAnalyticsSdk.h"
#include "support/WorldFixture.h"

namespace {

using Engine::ResetRegistry;

class ResetRegistryTest : public Testing::WorldFixture {};

TEST_F(ResetRegistryTest, OneCallPutsEveryClassWideInstanceBack) {
    auto names = ResetRegistry::Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "World");  // its objects may use the others while they go
    // Only the first place in the list is fixed, so these names are searched for in any order, and
    // a missing one is printed with the failure.
    for (const char* name : {"Input", "EventSystem", "Audio", "Haptics", "AdsSdk", "AnalyticsSdk", "Network", "Application",
                             "AdsController", "Analytic", "GlobalSettings", "Loader", "Repository", "TimeUtils"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    Engine::GameObject::Create("left over");
    Engine::AdsSdk::Install<Testing::FakeAdsSdk>();
    Engine::AnalyticsSdk::Install<Testing::FakeAnalyticsSdk>();
    Engine::Audio::Set(std::make_unique<Engine::RecordingAudio>());
    Engine::Haptics::Set(std::make_unique<Engine::RecordingHaptics>());
    Engine::Network::SetReachable(false);
    Engine::Application::Quit();
    Engine::Screen::width = 10;
    Corvane::Analytic::analyticsEnabled = true;
    Corvane::AdsController::isInit = true;
    Corvane::Loader::targetScene = Corvane::Loader::Scene::MainMenuScene;
    Corvane::TimeUtils::fakeNowMilliseconds = 5;
    // This read comes before the store is given 42, so an instance that outlived the reset could
    // still answer 0 at the end.
    EXPECT_EQ(Corvane::Repository::Instance().BestScore(), 0);
    Engine::PreferenceStore::SetInt(Corvane::Repository::KEY_BEST_SCORE, 42);  // behind the kept instance's back

    ResetRegistry::ResetAll();
    EXPECT_EQ(world().ObjectCount(), 0u);
    // A dynamic_cast to the fake's type gives null once another object is installed, so these four
    // checks need not know which default takes its place.
    EXPECT_EQ(dynamic_cast<Testing::FakeAdsSdk*>(&Engine::AdsSdk::Current()), nullptr);
    EXPECT_EQ(dynamic_cast<Testing::FakeAnalyticsSdk*>(&Engine::AnalyticsSdk::Current()), nullptr);
    EXPECT_EQ(dynamic_cast<Engine::RecordingAudio*>(&Engine::Audio::Backend()), nullptr);
    EXPECT_EQ(dynamic_cast<Engine::RecordingHaptics*>(&Engine::Haptics::Get()), nullptr);
    EXPECT_TRUE(Engine::Network::IsReachable());
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    EXPECT_EQ(Engine::Screen::width, 375);
    EXPECT_FALSE(Corvane::Analytic::analyticsEnabled);
    EXPECT_FALSE(Corvane::AdsController::isInit);
    EXPECT_EQ(Corvane::Loader::targetScene, Corvane::Loader::Scene::LoadingScene);
    EXPECT_EQ(Corvane::TimeUtils::fakeNowMilliseconds, 0);
    EXPECT_EQ(Corvane::Repository::Instance().BestScore(), 42);  // a fresh instance reads the store
}

}  // namespace
