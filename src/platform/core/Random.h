#pragma once
#include <cstdint>
#include <random>

namespace Engine {

// The process-wide random source of the game's rules (boards, gem kinds, prop gems). Seed it for
// repeatable runs. What only shows or plays (sound pitch, colours) and the built-in players draw
// from a second source, `Aside`, seeded with it: a game then depends only on its seed and the
// inputs that reached it, whoever made them and whatever was heard, so it can be replayed.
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
    // The seed of the last InitState, and whether no rule has drawn from the source since.
    static uint64_t Seed();
    static bool Untouched();

    // The second source, for what does not change a game.
    class Aside {
    public:
        static int Range(int min, int max);
        static float Range(float min, float max);
    };
};

}  // namespace Engine
