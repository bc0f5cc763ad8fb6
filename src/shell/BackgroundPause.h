#pragma once
#include "platform/GameObject.h"

namespace Engine {
class AudioSource;
}

namespace Corvane {

class PauseDialogUI;

// A gem-mode game pauses when the application goes to the background (focus lost, minimised):
// the pause dialog opens where a pause is allowed, and the music holds until focus returns.
class BackgroundPause : public Engine::Component {
public:
    PauseDialogUI* pauseDialog = nullptr;
    Engine::AudioSource* music = nullptr;

    void OnApplicationPause(bool paused) override;
};

}  // namespace Corvane
