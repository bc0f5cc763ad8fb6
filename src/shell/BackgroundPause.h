#pragma once
#include "platform/core/GameObject.h"

namespace Corvane {

class PauseDialogUI;

// A gem-mode game pauses when the application goes to the background (focus lost, minimised):
// the pause dialog opens where a pause is allowed (the scene's audio manager holds the music
// until focus returns).
class BackgroundPause : public Engine::Component {
public:
    PauseDialogUI* pauseDialog = nullptr;

    void OnApplicationPause(bool paused) override;
};

}  // namespace Corvane
