// Small signal-building blocks for the clip recipes: noise, oscillators, filters,
// envelopes, and finishing a buffer into a clip. The game writes its sound recipes
// with them (engine/audio/clip_synth.h).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/pcm_clip.h"

namespace eng::synth {

using Buffer = std::vector<float>;
constexpr float kPi = 3.14159265358979f;
constexpr float kRate = 32000.0f;

inline size_t samplesOf(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
inline float noteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// Deterministic white noise in -1..1, so every run makes the same sounds.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) / 2147483648.0f - 1.0f;
    }
    float uniform(float lo, float hi) { return lo + (next() * 0.5f + 0.5f) * (hi - lo); }

private:
    uint32_t s_;
};

// Two-pole state-variable filter (trapezoidal form: stable at any cutoff); the
// cutoff may change every sample.
class Svf {
public:
    // Returns the low-pass output; band() and high() hold the others for this sample.
    float run(float x, float cutoffHz, float q) {
        const float g = std::tan(kPi * std::fmin(cutoffHz, kRate * 0.45f) / kRate);
        const float k = 1.0f / q;
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - ic2_;
        const float v1 = a1 * ic1_ + a2 * v3;
        const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        band_ = v1;
        high_ = x - k * v1 - v2;
        return v2;
    }
    float band() const { return band_; }
    float high() const { return high_; }

private:
    float ic1_ = 0, ic2_ = 0, band_ = 0, high_ = 0;
};

// A rising sawtooth in -1..1 at `phase` radians.
inline float saw(float phase) { return 2.0f * (phase / (2 * kPi) - std::floor(phase / (2 * kPi))) - 1.0f; }

inline float expDecay(float t, float tau) { return std::exp(-t / tau); }
// 0 -> 1 over `attack` seconds, then holds.
inline float rampUp(float t, float attack) { return attack > 0 ? std::fmin(1.0f, t / attack) : 1.0f; }

// Adds `src` into `dst` from sample `at`; with `wrap`, what runs past the end comes in
// at the start (for loops).
void mixInto(Buffer& dst, const Buffer& src, size_t at, float gain, bool wrap);

// Removes the average, fades the first and last milliseconds, scales the peak to
// `peak` (0..1) and converts. A loop is only scaled: its ends already meet.
PcmClip finish(Buffer buffer, float peak, bool loops);

}  // namespace eng::synth
