#pragma once
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

class GemBombPropsAction;
class GemFlashPropsAction;
class GemFrozenPropsAction;
class GemReorderPropsAction;
class HammerPropsAction;

// Plays each prop's own sound list of sounds.json (PropHammer, PropBomb, PropFlash, PropFreeze,
// PropReorder) through the audio manager when its motion starts. Any prop may be absent.
class PropsSounds : public Engine::Component {
public:
    HammerPropsAction* hammer = nullptr;
    GemBombPropsAction* bomb = nullptr;
    GemFlashPropsAction* flash = nullptr;
    GemFrozenPropsAction* frozen = nullptr;
    GemReorderPropsAction* reorder = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Play(const char* list) const;
    std::vector<Engine::Subscription> subs_;
};

}  // namespace Corvane
