/*
 * Computes each speck's place from its number and the box's centre alone, so no speck is stored
 * and nothing has to be updated between frames.
 */
#include "game/hud/water_motes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>

namespace game::hud {

namespace {

// A fraction in [0, 1) from a speck's number and an axis, scattered evenly.
float scatter(uint32_t i, uint32_t axis) {
    uint32_t h = i * 0x9E3779B1u + axis * 0x85EBCA77u + 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The 24 bits kept fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float wrap(float home, float centre) {
    const float half = kMoteBox * 0.5f;
    // With home 3 and centre 12, d is -4, the floor is -1 and the result is 13, one box side on
    // from 3.
    const float d = home - centre + half;
    return centre + (d - kMoteBox * std::floor(d / kMoteBox)) - half;
}

}  // namespace

glm::vec3 motePosition(int i, glm::vec3 centre) {
    const auto n = static_cast<uint32_t>(i);
    const glm::vec3 home{scatter(n, 0), scatter(n, 1), scatter(n, 2)};
    const glm::vec3 inBox = home * kMoteBox;
    return {wrap(inBox.x, centre.x), wrap(inBox.y, centre.y), wrap(inBox.z, centre.z)};
}

float moteFade(glm::vec3 at, glm::vec3 centre) {
    const glm::vec3 d = glm::abs(at - centre) / (kMoteBox * 0.5f);
    const float edge = std::max({d.x, d.y, d.z});
    return std::clamp((1.0f - edge) * 3.0f, 0.0f, 1.0f);
}

}  // namespace game::hud
