#include "shell/AutoResolutionCamera.h"

#include "platform/Camera.h"
#include "platform/Screen.h"

namespace Corvane {

void AutoResolutionCamera::Start() {
    Engine::Camera* cam = Engine::Camera::main();
    if (!cam || Engine::Screen::height <= 0 || designSize.y <= 0) return;
    float r = static_cast<float>(Engine::Screen::width) / static_cast<float>(Engine::Screen::height);
    float d = designSize.x / designSize.y;
    if (r < d) cam->orthographicSize = d * cam->orthographicSize / r;
}

}  // namespace Corvane
