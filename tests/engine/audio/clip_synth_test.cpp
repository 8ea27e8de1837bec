// The synthesised sounds: every clip the scenes name exists at its listed length,
// stays clear of full scale, starts and ends without a click (loops wrap without
// one), and sits at a level near the others of its kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/clip_synth.h"
#include "engine/scene/scene_library.h"

namespace {

// Synthesises each clip in the scenes' sound list and judges the samples by numbers instead of by
// ear. measure reduces a clip to these three levels, which the first test holds against limits
// that differ for loops and one-shot effects, gathering the effects' loudness range for a
// comparison after the loop. The second test covers repeatability, unknown names and zero length.
struct Levels {
    float peak = 0;     // 0..1
    float loudDb = 0;   // RMS of the loudest 100 ms window, dB of full scale
    float maxStep = 0;  // largest jump between neighbouring samples, 0..2
};

Levels measure(const eng::PcmClip& c) {
    Levels l;
    const size_t n = c.samples.size();
    auto at = [&](size_t i) { return static_cast<float>(c.samples[i % n]) / 32767.0f; };
    // A tenth of a second in samples, the width of the sliding window.
    const size_t win = static_cast<size_t>(c.sampleRate / 10);
    double sum = 0, best = 0;
    for (size_t i = 0; i < n; ++i) {
        l.peak = std::max(l.peak, std::fabs(at(i)));
        if (i + 1 < n) l.maxStep = std::max(l.maxStep, std::fabs(at(i + 1) - at(i)));
        sum += static_cast<double>(at(i) * at(i));
        // Drops the sample that just left the window, so sum covers at most the last win squares
        // without being added up afresh each time.
        if (i >= win) sum -= static_cast<double>(at(i - win) * at(i - win));
        best = std::max(best, sum);
    }
    // A clip shorter than the window is averaged over its own length. The factor is 10 because
    // this is a mean square: a steady 0.5 gives 0.25, about -6 dB. The 1e-12 floor turns pure
    // silence into -120 dB instead of the logarithm of zero.
    l.loudDb =
        static_cast<float>(10.0 * std::log10(std::max(1e-12, best / static_cast<double>(std::min(n, win)))));
    return l;
}

TEST(ClipSynth, EveryClipOfTheScenesIsMadeCleanAtItsLength) {
    eng::SceneLibrary lib(TIDEBITE_SOURCE_SCENES);
    ASSERT_EQ(lib.soundsError(), "");
    ASSERT_FALSE(lib.clips().empty());
    // Start values at the far ends of the scale, so the first effect measured replaces both.
    float quietestEffect = 0, loudestEffect = -100;
    for (const auto& [name, seconds] : lib.clips()) {
        SCOPED_TRACE(name);
        eng::PcmClip clip;
        ASSERT_TRUE(eng::synthesiseClip(name, seconds, clip)) << "no recipe for a clip the scenes list";
        EXPECT_EQ(clip.sampleRate, eng::kSynthSampleRate);
        // A length can only be a whole number of samples, so one sample of difference is allowed.
        EXPECT_NEAR(clip.seconds(), seconds, 1.0f / static_cast<float>(clip.sampleRate));
        const Levels l = measure(clip);
        EXPECT_LT(l.peak, 0.9f) << "headroom";
        EXPECT_GT(l.peak, 0.2f) << "audible";
        const float first = std::fabs(static_cast<float>(clip.samples.front()) / 32767.0f);
        const float last = static_cast<float>(clip.samples.back()) / 32767.0f;
        if (clip.loops) {
            const float wrap = std::fabs(static_cast<float>(clip.samples.front()) / 32767.0f - last);
            // The jump from the last sample to the first may be as large as the largest step
            // inside the clip, since that one belongs to the sound itself.
            EXPECT_LE(wrap, std::max(0.01f, l.maxStep)) << "the loop's end meets its start";
            EXPECT_GT(l.loudDb, -30.0f);
            EXPECT_LT(l.loudDb, -10.0f) << "music and ambience stay under the effects";
        } else {
            EXPECT_LT(first, 0.01f) << "starts at silence";
            EXPECT_LT(std::fabs(last), 0.01f) << "ends at silence";
            // click has to pass the checks above but stays out of the loudness comparison.
            if (name != "click") {
                quietestEffect = std::min(quietestEffect, l.loudDb);
                loudestEffect = std::max(loudestEffect, l.loudDb);
            }
        }
        printf("%-18s %6.2fs peak %.2f loud %6.1f dB step %.3f\n", name.c_str(), clip.seconds(), l.peak,
               l.loudDb, l.maxStep);
    }
    EXPECT_LT(loudestEffect - quietestEffect, 12.0f) << "effects within 12 dB of each other";
}

TEST(ClipSynth, TheSameClipEveryRunAndUnknownNamesRefused) {
    eng::PcmClip a, b;
    ASSERT_TRUE(eng::synthesiseClip("splash", 1.0f, a));
    ASSERT_TRUE(eng::synthesiseClip("splash", 1.0f, b));
    EXPECT_EQ(a.samples, b.samples);
    eng::PcmClip untouched;
    // An arbitrary mark: a refused name must leave the caller's clip as it was.
    untouched.sampleRate = 7;
    EXPECT_FALSE(eng::synthesiseClip("no such clip", 1.0f, untouched));
    EXPECT_EQ(untouched.sampleRate, 7);
    ASSERT_TRUE(eng::synthesiseClip("click", 0.0f, a));
    // a held the splash before, so a size of 1 also shows that old samples are replaced.
    EXPECT_EQ(a.samples.size(), 1u) << "a zero-length clip is one silent sample";
}

}  // namespace
