#include "services/SettingButtonUI.h"

#include "classic/AIEventManager.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "services/SettingRepository.h"

namespace Corvane {

void SettingButtonUI::Awake() {
    if (!settingSO || !button || !spriteImage) {
        Engine::Log::Error("SettingButtonUI on '" + gameObject()->name + "': settingSO, button and spriteImage must be set");
        return;
    }
    button->AddListener([this] { OnClick(); });
}

void SettingButtonUI::Start() { UpdateVisual(); }

void SettingButtonUI::OnClick() {
    auto& repository = SettingRepository::Instance();
    const int stored = Engine::PreferenceStore::GetInt(repository.GetSettingKey(settingSO), 1);
    repository.SetSettingEnable(settingSO, stored != 1);
    UpdateVisual();
    // After the flip, so switching effects back on is itself heard.
    AIEventManager::OnUIAction.Raise();
}

void SettingButtonUI::UpdateVisual() {
    if (!settingSO || !spriteImage) return;
    const bool on = Engine::PreferenceStore::GetInt(SettingRepository::Instance().GetSettingKey(settingSO), 1) == 1;
    spriteImage->sprite = on ? settingSO->spriteEnable : settingSO->spriteDisable;
}

}  // namespace Corvane
