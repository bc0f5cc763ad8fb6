#pragma once
#include <string>

#include "platform/core/AnimationCurve.h"

namespace Corvane {

// A movement curve from assets/visual_anims.json: the value is the part of the way still to go,
// 1 at progress 0 and 0 at progress 1.
struct VisualAnimSO {
    std::string name;
    float animationTime = 0.2f;
    Engine::AnimationCurve animationCurve;
};

}  // namespace Corvane
