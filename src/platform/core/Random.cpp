#include "platform/core/Random.h"

namespace Engine {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(0x9E3779B97F4A7C15ull);
    return gen;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().seed(seed); }
std::mt19937_64& Random::Generator() { return Gen(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Plain modulo on a 64-bit draw: the bias is negligible and the result is portable,
    // unlike std::uniform_int_distribution whose output differs between standard libraries.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Gen()() % span));
}

float Random::Value() { return static_cast<float>((Gen()() >> 40) / double((1ull << 24) - 1)); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace Engine
