#pragma once
// The player's reduce-motion choice, for everything that moves only to look alive: glides get
// shorter, shakes stop, bursts and snow thin out. Rules and their timings never ask it.
//
// Usage:  float t = Engine::Motion::Time(0.2f);        // 0.2 s, or less with motion reduced
//         if (!Engine::Motion::Reduced()) Shake();
// It is the switch "motion" of the settings, read from the preference store at each call, so a
// change in a dialog applies to the next move at once and tests only set the stored value.
#include <string>

namespace Engine::Motion {

// The stored switch: 1 (or missing) is full motion, any other value reduced motion.
inline const std::string KEY = "setting_motion";
// Part of a glide's time that is left with motion reduced.
inline constexpr float kReducedTime = 0.5f;
// Part of a fly-in's distance that is left with motion reduced.
inline constexpr float kReducedDistance = 0.1f;
// Part of a burst's particles (and of a snowfall's flakes) that is left with motion reduced.
inline constexpr float kReducedParticles = 0.25f;

bool Reduced();
// `seconds`, shortened when motion is reduced.
float Time(float seconds);
// `distance`, shortened when motion is reduced.
float Distance(float distance);
// `count` particles, fewer (but at least one of a non-empty burst) when motion is reduced.
int Particles(int count);

}  // namespace Engine::Motion
