#pragma once
#include <functional>

#include "platform/core/GameObject.h"

namespace Corvane {

// Pops a panel in from scale 0 each time it is shown (in half the time with motion reduced).
//
// Usage:  panel->AddComponent<ScaleUp>();   // then panel->SetActive(true) pops it in over 0.2 s
class ScaleUp : public Engine::Component {
public:
    float scaleUpTime = 0.2f;
    // Scale over normalised time 0..1; the default overshoots a little and settles at 1.
    std::function<float(float)> curve = BackOut;
    bool startOnShow = true;

    Engine::Routine ScaleUpRoutine();
    void OnEnable() override;

    static float BackOut(float t);
};

}  // namespace Corvane
