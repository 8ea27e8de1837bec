/*
 * Keeps a ring of puffs: each step ages and lifts the live ones, then may leave a new one beside
 * the tail.
 */
#include "game/hud/wake_trail.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game::hud {

void WakeTrail::step(float seconds, glm::vec3 tail, glm::vec3 side) {
    static constexpr float kSpread[] = {0.35f, -0.3f, 0.15f, -0.4f};
    for (Puff& p : puffs_) {
        if (p.age < 0.0f) continue;
        p.age += seconds;
        p.at.y += kRise * seconds;
        if (p.age >= kLife) p.age = -1.0f;
    }
    if (seconds <= 0.0f) return;
    const bool swimming = seen_ && glm::distance(tail, last_) >= kSwimming * seconds;
    last_ = tail;
    seen_ = true;
    sinceLast_ += seconds;
    if (!swimming || sinceLast_ < kEvery) return;
    sinceLast_ = 0.0f;
    // Twelve puffs left at least 0.12 seconds apart take 1.44 seconds or more to come round,
    // longer than kLife, so the slot reused here has already faded.
    puffs_[static_cast<size_t>(next_)] = {tail + side * kSpread[next_ % 4], 0.0f};
    next_ = (next_ + 1) % kPuffs;
}

void WakeTrail::reset() {
    puffs_ = {};
    seen_ = false;
    sinceLast_ = 0.0f;
}

float WakeTrail::strength(const Puff& p) {
    return p.age < 0.0f ? 0.0f : std::clamp(1.0f - p.age / kLife, 0.0f, 1.0f);
}

}  // namespace game::hud
