#include "shell/GlobalSettings.h"

#include "content/SceneTable.h"
#include "platform/core/Application.h"
#include "platform/core/Haptics.h"
#include "platform/core/Input.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace Corvane {

namespace {
[[maybe_unused]] const bool kRegistered = Engine::ResetRegistry::Add("GlobalSettings", [] { GlobalSettings::ResetForTests(); });
}  // namespace

GlobalSettings* GlobalSettings::Instance = nullptr;

void GlobalSettings::Awake() {
    if (Instance) {
        duplicate_ = true;
        Engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void GlobalSettings::Start() {
    if (duplicate_) return;
    Engine::Time::targetFrameRate = 60;
    Engine::Haptics::Init();
}

void GlobalSettings::Update() {
    if (duplicate_) return;
    bool back = Engine::Input::GetKeyDown(Engine::KeyCode::Escape) || Engine::Input::GetKeyDown(Engine::KeyCode::Back);
    if (back && Engine::World::Instance().GetActiveScene().buildIndex == BuildIndex(SceneId::MainMenuScene)) Engine::Application::Quit();
}

}  // namespace Corvane
