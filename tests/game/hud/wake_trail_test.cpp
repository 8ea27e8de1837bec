#include "game/hud/wake_trail.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

namespace {

using game::hud::WakeTrail;

constexpr float kTick = 1.0f / 60.0f;

int alive(const WakeTrail& w) {
    int n = 0;
    for (const auto& p : w.puffs()) n += p.age >= 0.0f ? 1 : 0;
    return n;
}

// Steps `w` for `seconds` with the tail moving at `speed` units a second along +z from `from`.
glm::vec3 swim(WakeTrail& w, glm::vec3 from, float speed, float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += kTick) {
        from.z += speed * kTick;
        w.step(kTick, from, {1, 0, 0});
    }
    return from;
}

TEST(WakeTrail, PuffsOnlyWhileTheTailSwims) {
    const struct {
        const char* what;
        float speed;
        bool puffs;
    } cases[] = {
        {"still", 0.0f, false},
        {"drifting slower than a swim", 0.1f, false},
        {"the top speed of a swim", 1.0f, true},
        {"backwards", -1.0f, true},
    };
    for (const auto& c : cases) {
        WakeTrail w;
        swim(w, {0, -30, 0}, c.speed, 1.0f);
        EXPECT_EQ(alive(w) > 0, c.puffs) << c.what;
    }
}

TEST(WakeTrail, APuffStaysWhereItWasLeftRisesAndEnds) {
    WakeTrail w;
    const glm::vec3 end = swim(w, {0, -30, 0}, 1.0f, 0.5f);
    const int left = alive(w);
    EXPECT_GE(left, 3);  // one about every kEvery
    EXPECT_LE(left, 5);
    // Stopped: the trail stays behind the tail, above where it was left, and fades away.
    for (int i = 0; i < 30; ++i) w.step(kTick, end, {1, 0, 0});
    for (const auto& p : w.puffs()) {
        if (p.age < 0.0f) continue;
        EXPECT_LT(p.at.z, end.z);
        EXPECT_LE(std::abs(p.at.x), 0.5f);  // beside the tail's line, not far off it
        EXPECT_GT(p.at.y, -30.0f);
        EXPECT_GT(WakeTrail::strength(p), 0.0f);
        EXPECT_LT(WakeTrail::strength(p), 1.0f);
    }
    for (int i = 0; i < 90; ++i) w.step(kTick, end, {1, 0, 0});
    EXPECT_EQ(alive(w), 0);
}

TEST(WakeTrail, ALongSwimReusesItsPuffsAndAResetOrAPauseLeavesNoJump) {
    WakeTrail w;
    glm::vec3 at = swim(w, {0, -30, 0}, 1.0f, 5.0f);
    EXPECT_LE(alive(w), WakeTrail::kPuffs);
    EXPECT_GE(alive(w), 8);
    // A paused game: the trail stands still, neither ageing nor growing.
    const auto before = w.puffs();
    for (int i = 0; i < 30; ++i) w.step(0.0f, at, {1, 0, 0});
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(w.puffs()[i].age, before[i].age);
    // A new level puts the shark far away: no puff for the jump there.
    w.reset();
    EXPECT_EQ(alive(w), 0);
    w.step(kTick, {500, -30, 500}, {1, 0, 0});
    w.step(kTick, {500, -30, 500}, {1, 0, 0});
    EXPECT_EQ(alive(w), 0);
}

}  // namespace
