/*
 * Sums float buffers sample by sample, then converts the result to 16-bit, scaling last so mixes
 * may exceed 1.
 */
#include "engine/audio/synth_dsp.h"

#include <algorithm>

namespace eng::synth {

void mixInto(Buffer& dst, const Buffer& src, size_t at, float gain, bool wrap) {
    const size_t n = dst.size();
    if (n == 0) return;
    for (size_t i = 0; i < src.size(); ++i) {
        size_t j = at + i;
        if (j >= n) {
            if (!wrap) break;
            // Handles offsets several lengths past the end: n = 100, j = 250 lands on 50.
            j %= n;
        }
        dst[j] += src[i] * gain;
    }
}

PcmClip finish(Buffer b, float peak, bool loops) {
    PcmClip clip;
    clip.sampleRate = static_cast<int>(kRate);
    clip.loops = loops;
    // Keeps the mean's division and PcmClip::at()'s modulo from meeting a zero size.
    if (b.empty()) b.push_back(0.0f);
    if (!loops) {
        double sum = 0;
        for (float v : b) sum += v;
        const float mean = static_cast<float>(sum / static_cast<double>(b.size()));
        for (float& v : b) v -= mean;
        // The quarter cap stops fades overlapping: 400 samples give 96 in, 100 out.
        const size_t fadeIn = std::min(b.size() / 4, samplesOf(0.003f));
        const size_t fadeOut = std::min(b.size() / 4, samplesOf(0.030f));
        for (size_t i = 0; i < fadeIn; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
        for (size_t i = 0; i < fadeOut; ++i)
            b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
    // Measured after mean removal and fades, since both change the peak.
    float top = 0;
    for (float v : b) top = std::max(top, std::fabs(v));
    const float scale = top > 0 ? peak / top : 0.0f;
    clip.samples.resize(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(std::lround(std::clamp(b[i] * scale, -1.0f, 1.0f) * 32767.0f));
    return clip;
}

}  // namespace eng::synth
