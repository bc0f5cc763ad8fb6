#pragma once
#include <cstdint>
#include <random>

namespace Engine {

// The one process-wide random source. Seed it for repeatable runs.
class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform integer in [min, max); returns min when the range is empty.
    static int Range(int min, int max);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform float in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

}  // namespace Engine
