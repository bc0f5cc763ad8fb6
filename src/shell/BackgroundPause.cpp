#include "shell/BackgroundPause.h"

#include "shell/PauseDialogUI.h"

namespace Corvane {

void BackgroundPause::OnApplicationPause(bool paused) {
    if (paused && pauseDialog) pauseDialog->ShowForBackground();
}

}  // namespace Corvane
