#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Engine {
class SpriteRenderer;
}

namespace Corvane {

// Widens the main camera's view on screens narrower than the design, so the whole design width
// stays visible. Fits once on start and again whenever the screen size changes (a resized window),
// always from the orthographic size the scene was designed with.
class AutoResolutionCamera : public Engine::Component {
public:
    Engine::Vector2 designSize{375, 812};  // only the ratio matters
    // Optional world sprite kept covering the whole view (a scene's backdrop).
    Engine::SpriteRenderer* background = nullptr;

    void Start() override;
    void Update() override;

private:
    void Fit();
    float designOrthographicSize_ = 0;
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};

}  // namespace Corvane
