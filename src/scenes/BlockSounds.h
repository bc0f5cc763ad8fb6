#pragma once
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

class AudioManager;

// The block puzzle's sounds, through the scene's audio manager and its switches: pick up, drop,
// line clear (with the short vibration of a group removal), game over.
class BlockSounds : public Engine::Component {
public:
    AudioManager* audioManager = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Engine::Subscription> subscriptions_;
};

}  // namespace Corvane
