#pragma once
#include <chrono>
#include <cstdint>

namespace Corvane {

// Unix time of the wall clock (UTC).
class TimeUtils {
public:
    static int64_t currentSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
    }
    static int64_t currentMillionSecond() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
    }
    // Test seam: a fixed clock in milliseconds; 0 = the real clock.
    static int64_t fakeNowMilliseconds;

private:
    static std::chrono::system_clock::time_point Now() {
        if (fakeNowMilliseconds) return std::chrono::system_clock::time_point(std::chrono::milliseconds(fakeNowMilliseconds));
        return std::chrono::system_clock::now();
    }
};

}  // namespace Corvane
