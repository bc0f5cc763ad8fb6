#pragma once
#include <cstdint>
#include <limits>

namespace Engine {

// Stored values can sit at the edge of the int range (an edited or old save): sums stop there
// instead of wrapping, which would also be undefined behaviour.
constexpr int SaturateToInt(int64_t value) {
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(value < lo ? lo : value > hi ? hi : value);
}

constexpr int SaturatingAdd(int a, int b) { return SaturateToInt(static_cast<int64_t>(a) + b); }

}  // namespace Engine
