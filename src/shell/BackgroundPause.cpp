/*
 * Pauses the music and asks for the pause dialog on leaving; returning resumes only the music.
 */
#include "shell/BackgroundPause.h"

#include "platform/Audio.h"
#include "shell/PauseDialogUI.h"

namespace Corvane {

void BackgroundPause::OnApplicationPause(bool paused) {
    if (music) paused ? music->Pause() : music->UnPause();
    if (paused && pauseDialog) pauseDialog->ShowForBackground();
}

}  // namespace Corvane
