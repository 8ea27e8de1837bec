// Puffs of bubbles left behind the shark's tail while it swims, for the 2D layer to draw
// over the view: with the specks of game/hud/water_motes.h they make a slow swim read
// as one. Each puff stays where it was left in the world, rising a little, and fades.
// It runs in game time, so a paused game leaves its trail standing.
#pragma once

#include <array>

#include <glm/vec3.hpp>

namespace game::hud {

class WakeTrail {
public:
    static constexpr int kPuffs = 12;
    static constexpr float kEvery = 0.12f;     // seconds between puffs while swimming
    static constexpr float kLife = 1.2f;       // seconds a puff lasts
    static constexpr float kRise = 0.35f;      // world units a second
    static constexpr float kSwimming = 0.25f;  // the tail moves at least this fast (units a second)

    struct Puff {
        glm::vec3 at{0.0f};
        float age = -1.0f;  // seconds since it was left; negative: none
    };

    // One step of `seconds` with the tail at `tail`; puffs are left a little to either
    // side of it along `side` (unit), so that a trail seen from straight behind still
    // spreads. The first step only records the tail.
    void step(float seconds, glm::vec3 tail, glm::vec3 side);
    // Forget the tail (a new level, or the shark gone): no puff until it is seen again.
    void reset();

    const std::array<Puff, kPuffs>& puffs() const { return puffs_; }
    // A puff's strength, 1 as it is left to 0 at the end of its life; 0 for none.
    static float strength(const Puff& p);

private:
    std::array<Puff, kPuffs> puffs_{};
    glm::vec3 last_{0.0f};
    bool seen_ = false;
    float sinceLast_ = 0.0f;
    int next_ = 0;
};

}  // namespace game::hud
