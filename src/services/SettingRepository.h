#pragma once
#include <string>

#include "platform/core/Event.h"
#include "content/SettingSO.h"

namespace Corvane {

// The player's on/off switches in the preference store. A missing key reads as on; any value
// other than 1 reads as off. Every change is saved at once and announced.
class SettingRepository {
public:
    struct OnAnySettingChangeEventArgs {
        const SettingSO* settingSO = nullptr;
        bool enable = false;
    };
    static Engine::Event<SettingRepository*, const OnAnySettingChangeEventArgs&> OnAnySettingChange;

    static constexpr const char* KEY_PREFIX = "setting_";

    static SettingRepository& Instance();

    std::string GetSettingKey(const SettingSO* settingSO) const;
    bool IsSettingEnable(const SettingSO* settingSO) const;
    // Stores 1 or 0, saves, then raises OnAnySettingChange.
    void SetSettingEnable(const SettingSO* settingSO, bool enable);
};

}  // namespace Corvane
