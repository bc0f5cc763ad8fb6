#pragma once
#include <chrono>
#include <cstdint>

namespace Corvane {

// Unix time of the wall clock (UTC); a headless run keeps it on its frame clock instead.
class TimeUtils {
public:
    static int64_t currentSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
    }
    static int64_t currentMillionSecond() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
    }
    // From now on the clock starts at the wall clock's whole second and runs with the frames'
    // real time (Engine::Time::realtimeSinceStartup), so a run with a fixed frame step paces its
    // ad requests and refill presses alike on every machine, however loaded.
    static void FollowFrameClock();
    static void FollowWallClock() { frameClockStartMs_ = 0; }
    // Test seam: a fixed clock in milliseconds; 0 = the real (or frame) clock.
    static int64_t fakeNowMilliseconds;

private:
    static std::chrono::system_clock::time_point Now();
    static int64_t frameClockStartMs_;  // 0 = the wall clock
};

}  // namespace Corvane
