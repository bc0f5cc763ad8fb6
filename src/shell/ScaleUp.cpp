/*
 * Grows an object from nothing to full size over a short time, along an easing curve, whenever it
 * is enabled.
 */
#include "shell/ScaleUp.h"

#include "platform/core/Motion.h"
#include "platform/core/Time.h"

namespace Corvane {

// Starts at 0, passes 1 and comes back to it: t = 0.5 already gives about 1.088, t = 1 gives
// exactly 1.
float ScaleUp::BackOut(float t) {
    const float s = 1.70158f;
    float u = t - 1;
    return 1 + u * u * ((s + 1) * u + s);
}

void ScaleUp::OnEnable() {
    if (startOnShow) StartRoutine(ScaleUpRoutine());
}

Engine::Routine ScaleUp::ScaleUpRoutine() {
    transform().localScale = Engine::Vector3::zero();
    const float time = Engine::Motion::Time(scaleUpTime);
    float timer = 0;
    while (timer < time) {
        timer += Engine::Time::deltaTime;
        float t = Engine::Clamp01(timer / time);
        float k = curve ? curve(t) : t;
        transform().localScale = Engine::Vector3{k, k, k};
        co_await Engine::NextFrame{};
    }
    // Ends at exactly 1 whatever the curve returned last, and also when the time is 0 and the loop
    // never ran.
    transform().localScale = Engine::Vector3::one();
}

}  // namespace Corvane
