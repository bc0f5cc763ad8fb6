#pragma once
#include <cstdint>

namespace Engine {

// Frame timing. The clock is read once per frame; headless runs and tests step a fixed delta.
class Time {
public:
    static float deltaTime;        // seconds since the previous frame (scaled)
    static float unscaledDeltaTime;
    static double time;            // game time at the start of this frame
    static int64_t frameCount;     // frames started so far
    static int64_t gameFrameCount; // frames in which game time ran (not while an ad holds it)
    static int targetFrameRate;    // -1 = as fast as the platform allows
    static float timeScale;
    static double realtimeSinceStartup;

    static void Reset();
    // Advances the clock by one frame of `delta` seconds.
    static void Advance(float delta);
};

}  // namespace Engine
