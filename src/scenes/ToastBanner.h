#pragma once
#include "platform/GameObject.h"
#include "shell/Toast.h"

namespace Corvane {

// Adds the scene's toast banner to `canvas`: a dark capsule near the bottom of the screen with a
// one-line label, above everything else on that canvas. Add it last, and once per scene.
Toast* AddToastBanner(Engine::GameObject* canvas);

}  // namespace Corvane
