// Seeded uniform random numbers, the same sequence on every platform for a seed.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int32_t range(int32_t minInclusive, int32_t maxExclusive);
    // Uniform float in [0, 1).
    float unit();
    uint64_t next();

private:
    uint64_t state_[2] = {0, 0};
};

}  // namespace eng
