#include "shell/GlobalSettings.h"

#include "content/SceneTable.h"
#include "platform/Application.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/ResetRegistry.h"
#include "platform/Time.h"
#include "platform/World.h"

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
