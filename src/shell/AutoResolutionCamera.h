#pragma once
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace Corvane {

// Widens the main camera's view on screens narrower than the design, so the whole design width stays visible.
class AutoResolutionCamera : public Engine::Component {
public:
    Engine::Vector2 designSize{375, 812};  // only the ratio matters
    void Start() override;
};

}  // namespace Corvane
