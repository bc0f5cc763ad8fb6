/*
 * Start stores the main camera's orthographic size as a baseline. Fit derives each new size from
 * that baseline, not from the camera's present value, so repeated resizes do not compound.
 */
#include "shell/AutoResolutionCamera.h"

#include <algorithm>

#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/core/SpriteRenderer.h"

namespace Corvane {

void AutoResolutionCamera::Start() {
    if (Engine::Camera* cam = Engine::Camera::main()) designOrthographicSize_ = cam->orthographicSize;
    Fit();
}

void AutoResolutionCamera::Update() {
    if (Engine::Screen::width != fittedWidth_ || Engine::Screen::height != fittedHeight_) Fit();
}

void AutoResolutionCamera::Fit() {
    fittedWidth_ = Engine::Screen::width;
    fittedHeight_ = Engine::Screen::height;
    Engine::Camera* cam = Engine::Camera::main();
    if (!cam || Engine::Screen::height <= 0 || designSize.y <= 0 || designOrthographicSize_ <= 0) return;
    float r = static_cast<float>(Engine::Screen::width) / static_cast<float>(Engine::Screen::height);
    float d = designSize.x / designSize.y;
    // The visible width grows with size times aspect, so d / r makes up for a narrow screen:
    // 375x812 (0.462) shown on 400x1000 (0.4) enlarges the size about 1.155 times.
    cam->orthographicSize = r < d ? d * designOrthographicSize_ / r : designOrthographicSize_;
    if (background) {
        Engine::Rect view = cam->ViewRect();
        float side = std::max(view.width, view.height);
        background->size = {side, side};
    }
}

}  // namespace Corvane
