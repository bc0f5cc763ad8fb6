/*
 * Connects a button to one stored switch. A press reads the stored value, writes the opposite
 * through SettingRepository, which announces it, and then redraws the icon from the store.
 */
#include "services/SettingButtonUI.h"

#include "gem/AIEventManager.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "services/SettingRepository.h"

namespace Corvane {

void SettingButtonUI::Awake() {
    if (!settingSO || !button || !spriteImage) {
        Engine::Log::Error("SettingButtonUI on '" + gameObject()->name + "': settingSO, button and spriteImage must be set");
        return;
    }
    // Reached only when all three references are set, so OnClick can use settingSO without a check
    // of its own.
    button->AddListener([this] { OnClick(); });
}

void SettingButtonUI::Start() { UpdateVisual(); }

void SettingButtonUI::OnClick() {
    auto& repository = SettingRepository::Instance();
    // The new state is the reverse of the stored one: 1 or a missing key gives false, 0 gives
    // true.
    const bool enable = Engine::PreferenceStore::GetInt(repository.GetSettingKey(settingSO), 1) != 1;
    // The click sounds before a switch goes off and after it comes on, so every press is heard.
    if (!enable) AIEventManager::OnUIAction.Raise();
    repository.SetSettingEnable(settingSO, enable);
    UpdateVisual();
    if (enable) AIEventManager::OnUIAction.Raise();
}

void SettingButtonUI::UpdateVisual() {
    if (!settingSO || !spriteImage) return;
    const bool on = Engine::PreferenceStore::GetInt(SettingRepository::Instance().GetSettingKey(settingSO), 1) == 1;
    spriteImage->sprite = on ? settingSO->spriteEnable : settingSO->spriteDisable;
}

}  // namespace Corvane
