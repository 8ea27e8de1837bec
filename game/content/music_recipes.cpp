// Music, ambience and the result jingles. Loops are written into a ring: notes and
// echoes that run past the end come back in at the start, so the last sample leads
// into the first as any two neighbours do.
#include <algorithm>
#include <array>

#include "game/content/sound_recipes.h"

namespace game::content::recipes {

using namespace eng::synth;
namespace {

float timeOf(size_t i) { return static_cast<float>(i) / kRate; }

enum class Voice { Pad, Bell, Bass, Pluck };

Buffer note(Voice voice, float hz, float seconds) {
    const float release = voice == Voice::Pad ? 0.6f : 0.05f;
    Buffer b(samplesOf(seconds + release));
    Svf f;
    float p1 = 0, p2 = 0, p3 = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = timeOf(i);
        const float off = t > seconds ? std::fmax(0.0f, 1.0f - (t - seconds) / release) : 1.0f;
        p1 += 2 * kPi * hz / kRate;
        p2 += 2 * kPi * hz * 1.004f / kRate;
        p3 += 2 * kPi * hz * 0.996f / kRate;
        float v = 0;
        switch (voice) {
            case Voice::Pad:
                v = f.run((saw(p1) + saw(p2) + saw(p3)) / 3.0f, 900.0f, 0.7f) * rampUp(t, 0.35f);
                break;
            case Voice::Bell:
                v = (std::sin(p1) + 0.25f * std::sin(2 * p1) + 0.1f * std::sin(3.01f * p1)) *
                    expDecay(t, 0.45f) * rampUp(t, 0.003f);
                break;
            case Voice::Bass:
                v = (std::sin(p1) + 0.2f * std::sin(2 * p1)) * expDecay(t, 0.5f) * rampUp(t, 0.006f);
                break;
            case Voice::Pluck: {
                const float tri = 2.0f / kPi * std::asin(std::sin(p1));
                v = f.run(tri + 0.3f * std::sin(2 * p2), 2400.0f * expDecay(t, 0.2f) + 300.0f, 0.8f) *
                    expDecay(t, 0.3f) * rampUp(t, 0.002f);
                break;
            }
        }
        b[i] = v * off;
    }
    return b;
}

Buffer kick() {
    Buffer b(samplesOf(0.3f));
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = timeOf(i);
        phase += 2 * kPi * (45.0f + 85.0f * expDecay(t, 0.03f)) / kRate;
        b[i] = std::sin(phase) * expDecay(t, 0.09f) * rampUp(t, 0.002f);
    }
    return b;
}

Buffer hat(Noise& rng, float decay) {
    Buffer b(samplesOf(decay * 5));
    Svf f;
    for (size_t i = 0; i < b.size(); ++i) {
        f.run(rng.next(), 7000.0f, 0.7f);
        b[i] = f.high() * expDecay(timeOf(i), decay);
    }
    return b;
}

// A repeating section of `bars` bars of four beats that fits `n` samples a whole
// number of times, near `beatSeconds` per beat.
struct Grid {
    size_t length;  // samples in one section
    float beat;     // seconds
};

Grid gridFor(size_t n, int bars, float beatSeconds) {
    const double section = bars * 4 * beatSeconds * kRate;
    for (size_t repeats =
             std::max<size_t>(1, static_cast<size_t>(std::lround(static_cast<double>(n) / section)));
         repeats > 1; --repeats)
        if (n % repeats == 0)
            return {n / repeats, static_cast<float>(n / repeats) / kRate / static_cast<float>(bars * 4)};
    return {n, static_cast<float>(n) / kRate / static_cast<float>(bars * 4)};
}

// A soft echo that wraps around the ring; two passes settle the wrapped tail. The echo
// heard at i is the feedback times the ring, echo included, one delay d before it:
// wet[i] = feedback * (b[i - d] + wet[i - d]), round the ring. The first pass starts
// from silence and only its last d echoes reach the second, which ends in b[i] +=
// wet[i]; the sum it reads one delay back is then the finished sample there. So the
// ring is echoed in place, with a delay line of d samples beside it (a ring-sized
// buffer of echoes was as large as the music itself).
void ringEcho(Buffer& b, float delaySeconds, float feedback) {
    const size_t n = b.size();
    const size_t d = std::min(n - 1, samplesOf(delaySeconds));
    if (d == 0) return;
    // The first pass: line[i % d] holds its echo at i, from silence.
    Buffer line(d, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const size_t back = (i + n - d) % n;
        const float earlier = i < d ? 0.0f : line[i % d];
        line[i % d] = feedback * (b[back] + earlier);
    }
    // The second: the first d samples echo the ring's end and the first pass's echoes
    // there (neither finished yet); every later one, the finished sample a delay back.
    for (size_t i = 0; i < n; ++i) {
        const size_t back = (i + n - d) % n;
        const float wet = i < d ? feedback * (b[back] + line[back % d]) : feedback * b[back];
        b[i] += wet;
    }
}

struct Chord {
    int root;                // midi note of the bass
    std::array<int, 3> pad;  // midi notes
};

void addAt(Buffer& ring, const Buffer& sound, float seconds, float gain) {
    mixInto(ring, sound, samplesOf(seconds), gain, true);
}

}  // namespace

Buffer menuMusic(size_t n) {
    const Grid g = gridFor(n, 4, 0.94f);
    Buffer ring(g.length, 0.0f);
    // Am - F - C - G, slow and open.
    const Chord chords[4] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
    const int arp[8] = {0, 1, 2, 1, 2, 0, 1, 2};
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = static_cast<float>(bar) * 4 * g.beat;
        const Chord& c = chords[bar];
        for (int p : c.pad) addAt(ring, note(Voice::Pad, noteHz(p), 4 * g.beat), t0, 0.16f);
        addAt(ring, note(Voice::Bass, noteHz(c.root), 2 * g.beat), t0, 0.5f);
        addAt(ring, note(Voice::Bass, noteHz(c.root), 2 * g.beat), t0 + 2 * g.beat, 0.35f);
        for (int k = 0; k < 8; ++k)
            addAt(ring, note(Voice::Bell, noteHz(c.pad[static_cast<size_t>(arp[k])] + 12), g.beat * 0.5f),
                  t0 + static_cast<float>(k) * 0.5f * g.beat, k % 2 ? 0.12f : 0.18f);
    }
    ringEcho(ring, g.beat * 0.75f, 0.3f);
    return ring;
}

Buffer gameplayMusic(size_t n) {
    const Grid g = gridFor(n, 4, 0.47f);
    Buffer ring(g.length, 0.0f);
    Noise rng(77);
    // Dm - Bb - C - A: tense, pushing forward.
    const Chord chords[4] = {{38, {62, 65, 69}}, {34, {62, 65, 70}}, {36, {60, 64, 67}}, {33, {61, 64, 69}}};
    const int lead[16] = {0, -1, 2, -1, 1, 2, -1, 0, 2, -1, 1, -1, 0, 1, 2, -1};
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = static_cast<float>(bar) * 4 * g.beat;
        const Chord& c = chords[bar];
        for (int p : c.pad) addAt(ring, note(Voice::Pad, noteHz(p - 12), 4 * g.beat), t0, 0.07f);
        for (int e = 0; e < 8; ++e) {
            const float t = t0 + static_cast<float>(e) * 0.5f * g.beat;
            addAt(ring, note(Voice::Bass, noteHz(c.root + (e % 2 ? 12 : 0)), 0.45f * g.beat), t, 0.42f);
            addAt(ring, hat(rng, e % 2 ? 0.02f : 0.01f), t, e % 2 ? 0.09f : 0.05f);
        }
        for (int beat = 0; beat < 4; beat += 2)
            addAt(ring, kick(), t0 + static_cast<float>(beat) * g.beat, 0.75f);
        for (int s = 0; s < 16; ++s) {
            if (lead[s] < 0 || (bar % 2 == 1 && s > 11)) continue;
            addAt(ring, note(Voice::Pluck, noteHz(c.pad[static_cast<size_t>(lead[s])] + 12), 0.25f * g.beat),
                  t0 + static_cast<float>(s) * 0.25f * g.beat, 0.16f);
        }
    }
    ringEcho(ring, g.beat * 0.75f, 0.22f);
    return ring;
}

Buffer ambience(size_t n, uint32_t seed) {
    Buffer ring(n, 0.0f);
    Noise rng(seed);
    Svf low;
    // Deep water: low rumbling noise with a slow swell, run twice round the ring so the
    // filter has settled when it comes back to the start.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) {
            const float v = low.run(rng.next(), 180.0f, 0.6f);
            const float swell =
                0.75f + 0.25f * std::sin(2 * kPi * static_cast<float>(i) / static_cast<float>(n) * 2.0f);
            if (pass == 1) ring[i] = v * swell;
        }
    // Crossfade the noise's end into its start: the ring holds no jump where it wraps.
    const size_t fade = std::min(n / 4, samplesOf(0.25f));
    Buffer head(ring.begin(), ring.begin() + static_cast<long>(fade));
    for (size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        ring[n - fade + i] = ring[n - fade + i] * (1.0f - w) + head[i] * w;
    }
    std::rotate(ring.begin(), ring.begin() + static_cast<long>(fade), ring.end());
    const int count = std::max(2, static_cast<int>(static_cast<float>(n) / kRate * 1.5f));
    for (int k = 0; k < count; ++k) {
        Buffer b = bubbles(samplesOf(0.3f), 2, seed + static_cast<uint32_t>(k) + 1);
        addAt(ring, b, rng.uniform(0.0f, static_cast<float>(n) / kRate), 0.12f);
    }
    return ring;
}

Buffer jingleComplete(size_t n) {
    Buffer b(n, 0.0f);
    const int run[5] = {60, 64, 67, 72, 76};
    for (int k = 0; k < 5; ++k)
        mixInto(b, note(Voice::Bell, noteHz(run[k]), 0.5f), samplesOf(0.13f * static_cast<float>(k)), 0.5f,
                false);
    for (int p : {60, 64, 67, 72}) {
        mixInto(b, note(Voice::Pad, noteHz(p), 1.2f), samplesOf(0.7f), 0.18f, false);
        mixInto(b, note(Voice::Bell, noteHz(p + 12), 1.5f), samplesOf(0.7f), 0.2f, false);
    }
    mixInto(b, note(Voice::Bass, noteHz(48), 1.5f), samplesOf(0.7f), 0.5f, false);
    return b;
}

Buffer jingleFail(size_t n) {
    Buffer b(n, 0.0f);
    const int fall[4] = {67, 66, 65, 64};
    for (int k = 0; k < 4; ++k) {
        const float len = k == 3 ? 1.3f : 0.32f;
        mixInto(b, note(Voice::Pluck, noteHz(fall[k] - 12), len), samplesOf(0.36f * static_cast<float>(k)),
                0.6f, false);
        mixInto(b, note(Voice::Pad, noteHz(fall[k] - 12), len), samplesOf(0.36f * static_cast<float>(k)),
                0.22f, false);
    }
    mixInto(b, note(Voice::Bass, noteHz(40), 1.4f), samplesOf(1.08f), 0.5f, false);
    return b;
}

}  // namespace game::content::recipes
