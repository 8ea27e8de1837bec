// Sound effects: short, start and end at silence.
#include <algorithm>

#include "game/content/sound_recipes.h"

namespace game::content::recipes {

using namespace eng::synth;
namespace {

// Synthesises the game's one-shot sounds sample by sample from sines, saws and seeded noise,
// shaped by filters and envelopes. Lengths arrive in samples; timeOf and lengthOf turn them into
// seconds, and many envelopes use time as a fraction of the length so that the shape stretches
// with it. Phases and filters carry state from one sample to the next, so the loops must run
// forward in order. Where splash, roar and boatCrack add short bubbles, bites or snaps, they do so
// after the main loop, because that loop assigns samples and would wipe out anything mixed in
// earlier.
float timeOf(size_t i) { return static_cast<float>(i) / kRate; }
float lengthOf(size_t n) { return static_cast<float>(n) / kRate; }

// One rising "blip" of a bubble: a sine whose pitch climbs as it decays.
Buffer bubble(float hz, float seconds) {
    Buffer b(samplesOf(seconds));
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = timeOf(i);
        // The phase is summed step by step because the pitch moves: it climbs from hz to nearly 4
        // * hz at the end, whatever the duration, without jumps in the wave.
        phase += 2 * kPi * hz * (1.0f + 3.0f * t / seconds) / kRate;
        b[i] = std::sin(phase) * expDecay(t, seconds * 0.3f) * rampUp(t, 0.002f);
    }
    return b;
}

// A bite: a low thump and a burst of crunchy band-passed grains.
Buffer chomp(float weight, Noise& rng) {
    Buffer b(samplesOf(0.28f));
    Svf crunch;
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = timeOf(i);
        // The thump drops quickly from about 150 Hz towards 70 Hz, which gives it its punch.
        phase += 2 * kPi * (70.0f + 80.0f * expDecay(t, 0.03f)) / kRate;
        const float thump = std::sin(phase) * expDecay(t, 0.06f) * weight;
        // A second draw gates the first: above 0.2 the grain passes whole, otherwise at a fifth,
        // so the noise crackles instead of hissing evenly.
        const float grain = rng.next() * (rng.next() > 0.2f ? 1.0f : 0.2f);
        // The result of run is dropped on purpose; the band output is read below, after the filter
        // has taken this sample. Weight 1 puts the centre at 2000 Hz.
        crunch.run(grain, 1400.0f + 600.0f * weight, 1.2f);
        b[i] = thump + crunch.band() * expDecay(t, 0.05f) * 1.6f;
    }
    return b;
}

}  // namespace

Buffer click(size_t n) {
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        // Both pitches are constant, so the phase can come straight from t; the second sine is the
        // octave above.
        const float tone = std::sin(2 * kPi * 1750.0f * t) + 0.35f * std::sin(2 * kPi * 3500.0f * t);
        b[i] = tone * expDecay(t, 0.012f) * rampUp(t, 0.001f);
    }
    return b;
}

Buffer swish(size_t n, uint32_t seed) {
    Buffer b(n);
    Noise rng(seed);
    Svf f;
    const float len = lengthOf(n);
    for (size_t i = 0; i < n; ++i) {
        const float u = timeOf(i) / len;
        // One swell drives both loudness and filter, so the sound is brightest, at 950 Hz, when it
        // is loudest, halfway through.
        const float swell = std::pow(std::sin(kPi * u), 2.0f);
        f.run(rng.next(), 250.0f + 700.0f * swell, 2.0f);
        b[i] = f.band() * swell;
    }
    return b;
}

Buffer splash(size_t n, uint32_t seed) {
    Buffer b(n);
    Noise rng(seed);
    Svf f;
    for (size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        // The cutoff falls from about 5600 Hz towards 600 Hz, so the splash starts bright and
        // turns dull as it fades.
        const float body = f.run(rng.next(), 600.0f + 5000.0f * expDecay(t, 0.12f), 0.8f);
        b[i] = body * expDecay(t, 0.22f) * rampUp(t, 0.004f);
    }
    for (int k = 0; k < 7; ++k) {
        // Droplets start between 8% and 70% of the length. They draw from the generator the noise
        // loop has already advanced, so changing n changes them too.
        const float at = rng.uniform(0.08f, 0.7f) * lengthOf(n);
        mixInto(b, bubble(rng.uniform(900.0f, 2200.0f), rng.uniform(0.03f, 0.07f)), samplesOf(at), 0.25f,
                false);
    }
    return b;
}

Buffer chomps(size_t n, int count, float weight, uint32_t seed) {
    Buffer b(n);
    Noise rng(seed);
    // Dividing by count + 1 leaves a spare step after the last bite for its tail: three bites in
    // one second start at 0.02, 0.27 and 0.52 s.
    const float step = lengthOf(n) / static_cast<float>(count + 1);
    // Each bite is 0.15 quieter than the one before, so the gain stays above zero for up to seven
    // bites. They share one generator, so their grains differ.
    for (int k = 0; k < count; ++k)
        mixInto(b, chomp(weight, rng), samplesOf(0.02f + step * static_cast<float>(k)),
                1.0f - 0.15f * static_cast<float>(k), false);
    return b;
}

Buffer roar(size_t n, uint32_t seed) {
    Buffer b(n);
    Noise rng(seed);
    Svf f, rough;
    float phase = 0;
    const float len = lengthOf(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        const float u = t / len;
        // The pitch wavers between 44 and 72 Hz three times a second.
        phase += 2 * kPi * (58.0f + 14.0f * std::sin(2 * kPi * 3.0f * t)) / kRate;
        const float grit = rough.run(rng.next(), 300.0f, 0.7f);
        // Filtered noise varies the saw's level before the second filter, which roughens the growl
        // rather than laying hiss over it.
        const float growl = f.run(saw(phase) * (0.7f + 0.6f * grit), 420.0f, 0.9f);
        // The power of 0.6 moves the peak forward, to about 31% of the length, leaving a longer
        // fall than rise.
        b[i] = growl * std::sin(kPi * std::pow(u, 0.6f)) * rampUp(t, 0.03f);
    }
    mixInto(b, chomp(1.0f, rng), samplesOf(len * 0.55f), 0.8f, false);
    return b;
}

Buffer scream(size_t n, float pitchHz, bool muffled, uint32_t seed) {
    Buffer b(n);
    Noise rng(seed);
    Svf f1, f2, f3, tone;
    float phase = 0;
    const float len = lengthOf(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        const float u = t / len;
        // Up fast, then a long fall; vibrato widens as it tires.
        const float contour = u < 0.15f ? 0.85f + u : 1.0f - 0.45f * (u - 0.15f);
        // Both contour branches give 1.0 at u = 0.15, so the pitch has no step there; it ends near
        // 0.62 of pitchHz, while the vibrato grows from 2% to 6%.
        const float hz = pitchHz * contour * (1.0f + (0.02f + 0.04f * u) * std::sin(2 * kPi * 6.5f * t));
        phase += 2 * kPi * hz / kRate;
        const float wave = saw(phase) + 0.05f * rng.next();
        // Three resonant bands side by side act as vowel formants: they stay fixed while the pitch
        // moves, which makes the saw sound like a voice.
        f1.run(wave, 850.0f, 6.0f);
        f2.run(wave, 1250.0f, 7.0f);
        f3.run(wave, 2700.0f, 8.0f);
        float v = f1.band() + 0.7f * f2.band() + 0.35f * f3.band();
        if (muffled) v = tone.run(v, 1100.0f, 0.7f);
        // Full level until 70% of the length, then a curve that starts at 1 and reaches zero at
        // the end; at u = 0.85 it is 0.5 to the power 1.5, about 0.35. Since i < n, the base of
        // the power never goes negative.
        const float env = rampUp(t, 0.05f) * (u < 0.7f ? 1.0f : std::pow((1.0f - u) / 0.3f, 1.5f));
        b[i] = v * env;
    }
    return b;
}

Buffer whaleCall(size_t n) {
    Buffer b(n);
    float phase = 0;
    const float len = lengthOf(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        const float u = t / len;
        // The pitch arches from 260 Hz to about 640 Hz and back, peaking near 42% of the length,
        // before the loudness peaks at the middle.
        const float hz =
            260.0f + 380.0f * std::sin(kPi * std::pow(u, 0.8f)) + 6.0f * std::sin(2 * kPi * 4.0f * t);
        phase += 2 * kPi * hz / kRate;
        // The overtones use multiples of the same phase, so they stay locked to the gliding pitch.
        const float v = std::sin(phase) + 0.3f * std::sin(2 * phase) + 0.12f * std::sin(3 * phase);
        b[i] = v * std::pow(std::sin(kPi * u), 1.5f);
    }
    return b;
}

Buffer boatCrack(size_t n, uint32_t seed) {
    Buffer b(n);
    Noise rng(seed);
    Svf creak, body;
    float phase = 0;
    const float len = lengthOf(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        const float u = t / len;
        // Noise shakes the pitch on each sample while its centre rises from 85 to 125 Hz, so the
        // saw rasps like straining wood.
        phase += 2 * kPi * (85.0f + 25.0f * rng.next() + 40.0f * u) / kRate;
        creak.run(saw(phase), 650.0f, 4.0f);
        b[i] = creak.band() * 1.2f * std::sin(kPi * u);
    }
    // Splinters: sharp resonant snaps, denser in the middle of the break.
    for (int k = 0; k < 14; ++k) {
        // Each snap gets its own 50 ms buffer and pitch, but the filter is shared, so its state
        // carries over from one snap to the next.
        Buffer snap(samplesOf(0.05f));
        const float hz = rng.uniform(900.0f, 2600.0f);
        for (size_t i = 0; i < snap.size(); ++i)
            snap[i] = body.run(rng.next(), hz, 5.0f) * expDecay(timeOf(i), 0.012f);
        // Snaps start between 10% and 85% of the length; the exponent leans them earlier, so a
        // draw of 0.5 lands near 40%.
        const float at = len * (0.1f + 0.75f * std::pow(rng.uniform(0.0f, 1.0f), 1.3f));
        mixInto(b, snap, samplesOf(at), k < 3 ? 1.6f : 1.0f, false);
    }
    return b;
}

Buffer gunshot(size_t n, uint32_t seed) {
    Buffer b(n);
    Noise rng(seed);
    Svf f, tail;
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        phase += 2 * kPi * (55.0f + 90.0f * expDecay(t, 0.02f)) / kRate;
        const float crack = f.run(rng.next(), 5200.0f, 0.7f) * expDecay(t, 0.035f);
        const float boom = std::sin(phase) * expDecay(t, 0.09f);
        // The slow 0.05 s fade-in holds the echo back until the crack has mostly died away.
        const float echo = tail.run(rng.next(), 700.0f, 0.7f) * 0.25f * expDecay(t, 0.18f) * rampUp(t, 0.05f);
        b[i] = (crack + 0.9f * boom + echo) * rampUp(t, 0.0008f);
    }
    return b;
}

Buffer bubbles(size_t n, int count, uint32_t seed) {
    Buffer b(n);
    Noise rng(seed);
    const float len = lengthOf(n);
    for (int k = 0; k < count; ++k) {
        // Stopping at 85% leaves room for the tail: the longest bubble is 0.1 s, which fits when
        // the whole sound lasts about 0.67 s or more.
        const float at = rng.uniform(0.0f, len * 0.85f);
        mixInto(b, bubble(rng.uniform(450.0f, 1400.0f), rng.uniform(0.04f, 0.1f)), samplesOf(at),
                rng.uniform(0.5f, 1.0f), false);
    }
    return b;
}

// Being hit: a dull, low knock with a short muffled rumble after it.
Buffer hit(size_t n, uint32_t seed) {
    Buffer b(n);
    Noise rng(seed);
    Svf low;
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        // The knock falls from about 158 Hz towards 48 Hz.
        phase += 2 * kPi * (48.0f + 110.0f * expDecay(t, 0.025f)) / kRate;
        const float knock = std::sin(phase) * expDecay(t, 0.11f);
        const float rumble = low.run(rng.next(), 320.0f, 0.8f) * expDecay(t, 0.16f) * 0.8f;
        b[i] = (knock + rumble) * rampUp(t, 0.001f);
    }
    return b;
}

// One heartbeat: two soft low beats, lub-dub.
Buffer heartbeat(size_t n) {
    Buffer b(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = timeOf(i);
        float v = 0;
        // The beats sit at fixed times, not fractions of n, so a buffer shorter than 0.24 s holds
        // just the first. Each counts its own time u from zero, and the two are summed where they
        // overlap.
        for (const float at : {0.0f, 0.24f}) {
            if (t < at) continue;
            const float u = t - at;
            v += std::sin(2 * kPi * (42.0f + 25.0f * expDecay(u, 0.03f)) * u) * expDecay(u, 0.07f) *
                 rampUp(u, 0.004f) * (at > 0 ? 0.7f : 1.0f);
        }
        b[i] = v;
    }
    return b;
}

}  // namespace game::content::recipes
