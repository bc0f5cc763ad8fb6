/*
 * Builds a sound as float samples and turns it into a 16-bit clip. AddNote and AddNoise mix into
 * the buffer through Put, so sounds can overlap. LowPass and Echo rework whatever the buffer holds
 * at that moment, so notes added later stay untouched by them. Finish comes last, as it sets the
 * level from the loudest sample. One silent switch, shared by all threads, turns the four steps
 * before Finish into no-ops.
 */
#include "content/Synth.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Corvane::Synth {
namespace {

constexpr float kTau = 6.28318530718f;
std::atomic<bool> g_silent{false};  // clips are made on several threads

float Oscillator(Wave w, float phase, float envLevel) {
    switch (w) {
        case Wave::Sine: return std::sin(phase);
        case Wave::Triangle: {
            float s = phase / kTau + 0.25f;
            s -= std::floor(s);
            return 1.f - 4.f * std::fabs(s - 0.5f);
        }
        case Wave::Soft: return 0.8f * (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
        case Wave::Bright:
            return 0.6f * (std::sin(phase) + std::sin(2 * phase) / 2 + std::sin(3 * phase) / 3 + std::sin(4 * phase) / 4);
        case Wave::Bell: return std::sin(phase + 1.6f * envLevel * std::sin(3.5f * phase));
    }
    return 0;
}

// The release falls in a straight line from the level reached at `duration`, even if the attack
// was still rising: attack 0.1 and duration 0.05 release from 0.5, without a jump.
float EnvelopeAt(const Envelope& e, float t, float duration) {
    auto held = [&](float u) {
        if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.f;
        float d = u - e.attack;
        if (e.decay <= 0) return e.sustain;
        // Exponential fall to the sustain level: 1% left after `decay` seconds.
        return e.sustain + (1 - e.sustain) * std::exp(-4.6f * d / e.decay);
    };
    if (t < duration) return held(t);
    float r = t - duration;
    if (r >= e.release) return 0.f;
    return held(duration) * (1 - r / e.release);
}

// A loop wraps late samples round (index 230 of 100 lands on 30); without a loop they are dropped.
// Negative indexes are dropped in both cases.
void Put(Buffer& b, long index, float value) {
    long n = static_cast<long>(b.samples.size());
    if (index >= n) {
        if (!b.loop) return;
        index %= n;
    }
    if (index < 0) return;
    b.samples[static_cast<size_t>(index)] += value;
}

}  // namespace

Buffer::Buffer(float seconds, bool loop_)
    : samples(static_cast<size_t>(std::lround(seconds * kRate)), 0.f), loop(loop_) {}

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880.
float MidiHz(float midi) { return 440.f * std::pow(2.f, (midi - 69.f) / 12.f); }

void SetSilent(bool silent) { g_silent = silent; }

void AddNote(Buffer& b, const Note& n) {
    if (g_silent) return;
    long first = std::lround(n.start * kRate);
    long count = std::lround((n.duration + n.env.release) * kRate);
    float phase = 0;
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kRate;
        float hz = n.hz;
        // Equal times give equal pitch ratios: from 440 to 880 Hz the midpoint is about 622. The
        // release stays at hzEnd.
        if (n.hzEnd > 0 && n.duration > 0) hz = n.hz * std::pow(n.hzEnd / n.hz, std::min(t / n.duration, 1.f));
        if (n.vibratoDepth > 0) hz *= 1 + n.vibratoDepth * std::sin(kTau * n.vibratoHz * t);
        // Phase is summed step by step, since working it out from t would make it jump whenever
        // the pitch changes.
        phase += kTau * hz / kRate;
        // Dropping 64 whole turns keeps the float precise. Bell's 3.5 * phase loses whole turns
        // too, 224 of them, so the wave does not jump.
        if (phase > kTau * 64) phase -= kTau * 64;
        float env = EnvelopeAt(n.env, t, n.duration);
        Put(b, first + i, n.gain * env * Oscillator(n.wave, phase, env));
    }
}

void AddNoise(Buffer& b, float start, float duration, float gain, Envelope env, float hzFrom, float hzTo,
              uint32_t seed) {
    if (g_silent) return;
    long first = std::lround(start * kRate);
    long count = std::lround((duration + env.release) * kRate);
    // This generator would stay at 0 for ever if started there.
    uint32_t state = seed ? seed : 1u;
    float low = 0;
    for (long i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        float white = static_cast<float>(state) / 2147483648.f - 1.f;
        float t = static_cast<float>(i) / kRate;
        float hz = hzFrom + (hzTo - hzFrom) * std::min(t / std::max(duration, 1e-3f), 1.f);
        float k = 1.f - std::exp(-kTau * hz / kRate);
        low += k * (white - low);
        Put(b, first + i, gain * EnvelopeAt(env, t, duration) * low);
    }
}

void LowPass(Buffer& b, float hz) {
    if (g_silent) return;
    float k = 1.f - std::exp(-kTau * hz / kRate);
    float y = b.loop && !b.samples.empty() ? b.samples.back() : 0.f;
    // A looping buffer is filtered twice round so the start already sees the end's state.
    int passes = b.loop ? 2 : 1;
    // Written apart from the input, so the second pass filters the original samples again and not
    // its own output.
    std::vector<float> out(b.samples.size());
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < b.samples.size(); ++i) {
            y += k * (b.samples[i] - y);
            out[i] = y;
        }
    b.samples = std::move(out);
}

void Echo(Buffer& b, float delaySeconds, float feedback, float mix) {
    if (g_silent) return;
    size_t n = b.samples.size();
    size_t d = static_cast<size_t>(std::lround(delaySeconds * kRate));
    if (d == 0 || d >= n) return;
    std::vector<float> wet(n, 0.f);
    // wet[i] = dry[i - d] + feedback * wet[i - d]; a loop reads behind its start from its end
    // and goes round a few times so the echo of the end lands on the start.
    int passes = b.loop ? 4 : 1;
    // Each pass overwrites wet and does not add to it; later passes pick up the tails the earlier
    // one left at the end.
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            if (i >= d) wet[i] = b.samples[i - d] + feedback * wet[i - d];
            else if (b.loop) wet[i] = b.samples[n - d + i] + feedback * wet[n - d + i];
        }
    for (size_t i = 0; i < n; ++i) b.samples[i] += mix * wet[i];
}

Engine::AudioClip Finish(std::string name, Buffer& b, float peak) {
    float maxAbs = 0;
    for (float s : b.samples) maxAbs = std::max(maxAbs, std::fabs(s));
    // An all-zero buffer stays silent instead of dividing by zero.
    float scale = maxAbs > 0 ? peak / maxAbs : 0.f;
    if (!b.loop) {
        // The fade covers at most 220 samples, about 5 ms, and brings the last one to exactly 0.
        // It changes `b` itself, so finishing twice would fade twice.
        size_t fade = std::min<size_t>(b.samples.size(), kRate / 200);
        for (size_t i = 0; i < fade; ++i) b.samples[b.samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    Engine::AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = kRate;
    clip.samples.reserve(b.samples.size());
    for (float s : b.samples) clip.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(s * scale, -1.f, 1.f) * 32767.f)));
    return clip;
}

}  // namespace Corvane::Synth
