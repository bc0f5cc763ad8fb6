#pragma once
// A tiny synthesiser for the game's sounds: notes with envelopes and glides, noise bursts,
// a filter and an echo, mixed into a float buffer and finished into an Engine::AudioClip.
// Everything is deterministic (noise comes from seeded generators).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/AudioClip.h"

namespace Corvane::Synth {

inline constexpr int kRate = 44100;

enum class Wave {
    Sine,
    Triangle,
    Soft,    // odd harmonics: a rounded square
    Bright,  // all harmonics: a rounded saw
    Bell,    // frequency modulation with an inharmonic partial
};

// Attack, decay to the sustain level, hold for the note's duration, release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.f;
    float release = 0.05f;
};

struct Note {
    float start = 0;     // seconds
    float duration = 0;  // seconds until release
    float hz = 440;
    float hzEnd = 0;     // when set, the pitch glides there over the note (exponentially)
    float gain = 0.5f;
    Wave wave = Wave::Sine;
    Envelope env;
    float vibratoHz = 0;
    float vibratoDepth = 0;  // fraction of the pitch
};

// Float samples at kRate; `loop` makes sounds that run past the end wrap round to the start.
struct Buffer {
    explicit Buffer(float seconds, bool loop = false);
    std::vector<float> samples;
    bool loop;
    float seconds() const { return static_cast<float>(samples.size()) / kRate; }
};

float MidiHz(float midi);
// For a run nobody hears: from then on notes, noise, filter and echo add nothing, so a sound comes
// out as silence of its true length at once (a sound being made is cut short, never lengthened).
void SetSilent(bool silent);
void AddNote(Buffer& b, const Note& n);
// A burst of noise through a low-pass filter whose cutoff moves from `hzFrom` to `hzTo`.
void AddNoise(Buffer& b, float start, float duration, float gain, Envelope env, float hzFrom, float hzTo,
              uint32_t seed);
void LowPass(Buffer& b, float hz);
// A feedback echo; for a looping buffer it wraps, so the loop stays seamless.
void Echo(Buffer& b, float delaySeconds, float feedback, float mix);
// Scales to `peak` of full range (never clips) and, unless the buffer loops, fades the last
// few milliseconds so the sound ends without a click.
Engine::AudioClip Finish(std::string name, Buffer& b, float peak = 0.89f);

}  // namespace Corvane::Synth
