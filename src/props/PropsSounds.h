#pragma once
#include <vector>

#include "platform/Event.h"
#include "platform/GameObject.h"

namespace Corvane {

class GemBombPropsAction;
class GemFlashPropsAction;
class GemFrozenPropsAction;
class GemReorderPropsAction;
class HammerPropsAction;

// Plays each prop's own sound from the sound kit when its motion starts: the hammer's strike,
// the bomb's blast, the flash, the freeze and the reorder's swirl. Any prop may be absent.
class PropsSounds : public Engine::Component {
public:
    HammerPropsAction* hammer = nullptr;
    GemBombPropsAction* bomb = nullptr;
    GemFlashPropsAction* flash = nullptr;
    GemFrozenPropsAction* frozen = nullptr;
    GemReorderPropsAction* reorder = nullptr;
    float volume = 0.9f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(const char* sound) const;
    std::vector<Engine::Subscription> subs_;
};

}  // namespace Corvane
