/*
 * Two 64-bit Mersenne Twister generators, one for Random and one for Aside, share the same range
 * and value code. The second is seeded with the bitwise complement of the first one's seed, so one
 * InitState fixes both sequences.
 */
#include "platform/core/Random.h"

namespace Engine {
namespace {
constexpr uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull;
uint64_t seed_ = kDefaultSeed;
bool untouched_ = true;

std::mt19937_64& Gen() {
    static std::mt19937_64 gen(kDefaultSeed);
    // Cleared on access, not on a draw, so merely fetching Generator() counts as touched.
    untouched_ = false;
    return gen;
}
std::mt19937_64& AsideGen() {
    static std::mt19937_64 gen(~kDefaultSeed);
    return gen;
}

// Plain modulo on a 64-bit draw: the bias is negligible and the result is portable, unlike
// std::uniform_int_distribution whose output differs between standard libraries.
int RangeOf(std::mt19937_64& gen, int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits first, as max - min can overflow int. Range(2, 5) has span 3, so a draw
    // of 10 gives 2 + 1 = 3.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(gen() % span));
}
// Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
float ValueOf(std::mt19937_64& gen) { return static_cast<float>((gen() >> 40) / double((1ull << 24) - 1)); }
}  // namespace

void Random::InitState(uint64_t seed) {
    Gen().seed(seed);
    AsideGen().seed(~seed);
    seed_ = seed;
    // Must follow the Gen() call above, which clears the flag.
    untouched_ = true;
}
std::mt19937_64& Random::Generator() { return Gen(); }
uint64_t Random::Seed() { return seed_; }
bool Random::Untouched() { return untouched_; }

int Random::Range(int min, int max) { return RangeOf(Gen(), min, max); }
float Random::Value() { return ValueOf(Gen()); }
float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Aside::Range(int min, int max) { return RangeOf(AsideGen(), min, max); }
float Random::Aside::Range(float min, float max) { return min + (max - min) * ValueOf(AsideGen()); }

}  // namespace Engine
