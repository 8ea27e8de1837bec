/*
 * Spreads one 64-bit seed over two state words and draws integers and floats from that single
 * stream, so the order of calls decides the results.
 */
#include "engine/core/random.h"

namespace eng {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::reseed(uint64_t seed) {
    state_[0] = splitmix(seed);
    state_[1] = splitmix(seed);
}

// xorshift128+
uint64_t Random::next() {
    uint64_t s1 = state_[0];
    const uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state_[1] + s0;
}

int32_t Random::range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits because the distance can reach 2^32 - 1, past int32_t.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // rejection sampling keeps every value equally likely
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t v = next();
    while (v >= limit) v = next();
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(v % span));
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 1 - 2^-24 and not
// 1.
float Random::unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

}  // namespace eng
