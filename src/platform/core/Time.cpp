/*
 * Keeps the frame clock as static values that Advance steps once per frame.
 */
#include "platform/core/Time.h"

namespace Engine {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
double Time::time = 0;
int64_t Time::frameCount = 0;
int64_t Time::gameFrameCount = 0;
int Time::targetFrameRate = -1;
float Time::timeScale = 1;
double Time::realtimeSinceStartup = 0;

void Time::Reset() {
    deltaTime = 0;
    unscaledDeltaTime = 0;
    time = 0;
    frameCount = 0;
    gameFrameCount = 0;
    targetFrameRate = -1;
    timeScale = 1;
    realtimeSinceStartup = 0;
}

void Time::Advance(float delta) {
    unscaledDeltaTime = delta;
    // With timeScale 0.5, a delta of 0.02 adds 0.01 to time but 0.02 to realtimeSinceStartup.
    deltaTime = delta * timeScale;
    time += deltaTime;
    realtimeSinceStartup += delta;
    ++frameCount;
    // At timeScale 0 the frame still counts in frameCount.
    if (deltaTime > 0) ++gameFrameCount;
}

}  // namespace Engine
