/*
 * Gives the game its Unix time from one of three sources, tried in order: a nonzero fake time, a
 * clock driven by the frames' real time, then the system clock. The reset hook clears the first
 * two.
 */
#include "services/TimeUtils.h"

#include <cmath>

#include "platform/core/ResetRegistry.h"
#include "platform/core/Time.h"

namespace Corvane {
int64_t TimeUtils::fakeNowMilliseconds = 0;
int64_t TimeUtils::frameClockStartMs_ = 0;

namespace {
[[maybe_unused]] const bool kTimeUtilsResetRegistered = Engine::ResetRegistry::Add("TimeUtils", [] {
    TimeUtils::fakeNowMilliseconds = 0;
    TimeUtils::FollowWallClock();
});

int64_t WallMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

void TimeUtils::FollowFrameClock() {
    // Integer division drops the milliseconds, so 12345 becomes 12000. The elapsed time subtracted
    // here is added back in Now(), so the clock reads that whole second at this moment.
    frameClockStartMs_ = WallMilliseconds() / 1000 * 1000 - std::llround(Engine::Time::realtimeSinceStartup * 1000);
}

std::chrono::system_clock::time_point TimeUtils::Now() {
    using std::chrono::milliseconds;
    if (fakeNowMilliseconds) return std::chrono::system_clock::time_point(milliseconds(fakeNowMilliseconds));
    if (frameClockStartMs_) {
        return std::chrono::system_clock::time_point(
            milliseconds(frameClockStartMs_ + std::llround(Engine::Time::realtimeSinceStartup * 1000)));
    }
    return std::chrono::system_clock::now();
}

}  // namespace Corvane
