/*
 * Scales durations, distances and particle counts by fixed factors while the stored switch asks
 * for it.
 */
#include "platform/core/Motion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/PreferenceStore.h"

namespace Engine::Motion {

bool Reduced() { return PreferenceStore::GetInt(KEY, 1) != 1; }

float Time(float seconds) { return Reduced() ? seconds * kReducedTime : seconds; }

float Distance(float distance) { return Reduced() ? distance * kReducedDistance : distance; }

int Particles(int count) {
    if (count <= 0 || !Reduced()) return count;
    // lround takes halves away from zero: 18 gives 4.5, so 5; 1 gives 0.25, so 0, which is raised
    // to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(count) * kReducedParticles)));
}

}  // namespace Engine::Motion
