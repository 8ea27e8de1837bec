// A sound clip as samples: mono, 16-bit, at one sample rate.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

struct PcmClip {
    int sampleRate = 32000;        // samples per second
    std::vector<int16_t> samples;  // mono
    bool loops = false;            // made to repeat without a seam
    float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

}  // namespace eng
