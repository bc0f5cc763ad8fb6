/*
 * Maps each switch to a prefixed key in the preference store and tells subscribers about changes.
 * It keeps no copy of the values, so each query reads the store.
 */
#include "services/SettingRepository.h"

#include "platform/core/PreferenceStore.h"

namespace Corvane {

Engine::Event<SettingRepository*, const SettingRepository::OnAnySettingChangeEventArgs&>
    SettingRepository::OnAnySettingChange;

SettingRepository& SettingRepository::Instance() {
    static SettingRepository repository;
    return repository;
}

std::string SettingRepository::GetSettingKey(const SettingSO* settingSO) const {
    // A settingName of "Music" gives the key "setting_Music"; renaming a setting therefore
    // abandons its stored value.
    return KEY_PREFIX + settingSO->settingName;
}

bool SettingRepository::IsSettingEnable(const SettingSO* settingSO) const {
    return Engine::PreferenceStore::GetInt(GetSettingKey(settingSO), 1) == 1;
}

void SettingRepository::SetSettingEnable(const SettingSO* settingSO, bool enable) {
    Engine::PreferenceStore::SetInt(GetSettingKey(settingSO), enable ? 1 : 0);
    Engine::PreferenceStore::Save();
    // Raised after the write, so a subscriber that reads the setting back sees the new value.
    OnAnySettingChange.Raise(this, {settingSO, enable});
}

}  // namespace Corvane
