// A sound clip as samples: mono, 16-bit, at one sample rate. A clip made of one
// section played several times over (the music) holds that section once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct PcmClip {
    int sampleRate = 32000;        // samples per second
    std::vector<int16_t> samples;  // mono: the whole clip, or its one section when repeats > 1
    size_t repeats = 1;            // times `samples` plays back to back to make the whole clip
    bool loops = false;            // made to repeat without a seam
    size_t length() const { return samples.size() * repeats; }  // samples of the whole clip
    float seconds() const { return static_cast<float>(length()) / static_cast<float>(sampleRate); }
    // Sample `i` of the whole clip, i < length().
    int16_t at(size_t i) const { return samples[i % samples.size()]; }
};

}  // namespace eng
