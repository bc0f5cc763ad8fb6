#pragma once
#include <string>

#include "platform/core/Sprite.h"

namespace Corvane {

// One on/off switch of the player's (authored in assets/settings.json); its stored key is
// "setting_" + settingName.
struct SettingSO {
    std::string settingName;
    std::string spriteEnableName;  // art-kit names of the two icons
    std::string spriteDisableName;
    Engine::SpriteRef spriteEnable;   // shown while the switch is on
    Engine::SpriteRef spriteDisable;  // shown while it is off
};

}  // namespace Corvane
