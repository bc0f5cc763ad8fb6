#include <chrono>
#include <iostream>
#include <thread>

#include "app/AppOptions.h"
#include "app/Services.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "scenes/Scenes.h"

namespace Corvane {

namespace {
constexpr float kFixedStep = 1.f / 60.f;
}

int RunGame(const AppOptions& options, const std::string& /*executablePath*/) {
    using namespace Engine;
    Application::isHeadless = options.headless;
    Application::SetPersistentDataPath(options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir);
    PreferenceStore::Open(Application::persistentDataPath());
    Random::InitState(options.seed ? *options.seed : static_cast<uint64_t>(std::random_device{}()));

    InstallServices(options);
    World& world = World::Instance();
    RegisterAllScenes();
    if (!world.HasScene(options.scene)) {
        std::cerr << "Unknown scene '" << options.scene << "'. Scenes:";
        for (auto& s : world.RegisteredScenes()) std::cerr << ' ' << s.name;
        std::cerr << '\n';
        return 2;
    }
    world.hooks.pollInput = [] { Input::BeginFrame(); };
    world.LoadSceneImmediate(options.scene);
    world.SendApplicationPause(false);  // the application has started

    auto frameStart = std::chrono::steady_clock::now();
    for (int64_t frame = 0; !Application::IsQuitRequested(); ++frame) {
        if (options.frames && frame >= *options.frames) break;
        world.Step(kFixedStep);
        if (options.headless && frame == 0) SettleServices();
        if (!options.headless) {
            // Real-time pacing until the window backend drives the frame.
            frameStart += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(frameStart);
        }
    }
    // As on the phone, the store is written when the program ends normally.
    PreferenceStore::Save();
    World::Reset();
    RemoveServices();
    return 0;
}

}  // namespace Corvane
