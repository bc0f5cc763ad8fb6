#pragma once
#include "app/AppOptions.h"

namespace Corvane {

// Opens the sound output (muted with --mute) and installs controller rumble.
void StartAudio(const AppOptions& options);
// Starts making the sounds on a thread of their own; call first thing, StopAudio waits for it.
void PrepareSounds(const AppOptions& options);
void StopAudio();

}  // namespace Corvane
