#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace Testing {

// A fresh world and every other class-wide instance back at its start (one reset registry), a
// seeded random source and a temporary data folder for every test.
class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.f / 60.f;

    void SetUp() override {
        Engine::ResetRegistry::ResetAll();
        Engine::Random::InitState(12345);
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("glimmerloom-test-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Engine::Application::SetPersistentDataPath(dataDir.string());
        Engine::PreferenceStore::Open(dataDir.string());
    }

    void TearDown() override {
        Engine::ResetRegistry::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    Engine::World& world() { return Engine::World::Instance(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world().Step(kStep);
    }
    // Steps until `seconds` of game time have passed (rounded up to whole frames).
    void StepSeconds(float seconds) {
        int frames = static_cast<int>(seconds / kStep + 0.999f);
        Step(frames);
    }

    std::filesystem::path dataDir;
};

}  // namespace Testing
