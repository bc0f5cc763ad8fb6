#pragma once
#include "app/AppOptions.h"

namespace Corvane {

// Opens the sound output (muted with --mute), installs controller rumble, and prepares the
// code-drawn pictures and synthesised sounds.
void StartAudioAndArt(const AppOptions& options);
void StopAudio();

}  // namespace Corvane
