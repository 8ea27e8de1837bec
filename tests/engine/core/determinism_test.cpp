// The same scene run twice with the same seed gives the same state and log; another
// seed changes the random draws.
#include <gtest/gtest.h>

#include "app/state_hash.h"
#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/class_builder.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Rolls world().random() every few frames, logs it and drifts by it.
class TestDice : public eng::Behaviour {
public:
    // Updates between rolls, used as a divisor and so never to be 0. The scene in the test sets it
    // to 7.
    int32_t every = 10;
    int frame_ = 0;
    void update() override {
        // Counts before testing, so the first roll comes on update number `every`, not on the
        // first update.
        if (++frame_ % every != 0) return;
        // One draw feeds both the log line and the movement, so a different seed shows in the
        // lines and in the state hash. A roll of 500 lifts the object by 0.5.
        const int32_t roll = world().random().range(0, 1000);
        world().log().write("roll " + std::to_string(roll));
        gameObject().translate({0, static_cast<float>(roll) * 1e-3f, 0}, eng::Space::World);
    }
};

void describeClass(eng::ClassBuilder<TestDice>& b) { TB_FIELDS(b, every); }

// TestDice belongs to this file alone, so it is registered on first use here.
void registerTestDice() {
    // runScene comes here once per run, but a static's initializer runs only once, so the class is
    // registered a single time.
    static const bool registered = [] {
        TB_REGISTER(eng::Registry::global(), TestDice);
        return true;
    }();
    (void)registered;
}

struct Outcome {
    std::vector<uint64_t> hashes;
    std::vector<std::string> lines;
};

// Each run gets its own services, physics and World, so nothing but the scene library is shared
// between runs. The World holds a pointer to `lib`, which must outlive it.
Outcome runScene(const eng::SceneLibrary& lib, uint64_t seed) {
    // Has to come before the scene loads, since the scene names TestDice by its type string.
    registerTestDice();
    auto s = tbtest::services(seed);
    s.scenes = &lib;
    s.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
    eng::World world(std::move(s));
    std::string error;
    EXPECT_TRUE(world.loadSceneNow("Dice", error)) << error;
    Outcome run;
    for (int i = 0; i < 240; ++i) {
        world.runFrame();
        // Hashes after frames 60, 120, 180 and 240, so a run yields four.
        if (i % 60 == 59) run.hashes.push_back(app::stateHash(world));
    }
    // Copied out because the World and its log are gone once this function returns.
    run.lines = world.log().lines().copy();
    return run;
}

TEST(Determinism, SameSeedSameRunOtherSeedOtherDraws) {
    tbtest::ScratchContent content;
    // Swimmer's first leg runs along z from 0 to 5 and so passes Buoy at z = 4, which gives the
    // run a trigger event as well as random draws.
    content.write("Dice.json", R"({"objects": [
        {"name": "Dice", "components": [{"type": "TestDice", "every": 7}]},
        {"name": "Swimmer", "components": [
            {"type": "PathFollower", "speed": 3, "points": [[0, 0, 0], [0, 0, 5], [5, 0, 5]]},
            {"type": "Collider", "isTrigger": true},
            {"type": "TestRecorder", "logTriggerStay": false}]},
        {"name": "Buoy", "position": [0, 0, 4], "components": [
            {"type": "Collider"},
            {"type": "Animation", "defaultClip": "bob",
             "clips": {"bob": {"length": 1.5, "wrap": "pingpong", "position": [[0, 0, 0, 4], [1.5, 0, 1, 4]]}}}]}
    ]})");
    eng::SceneLibrary lib(content.root());
    const Outcome a = runScene(lib, 42);
    const Outcome b = runScene(lib, 42);
    const Outcome c = runScene(lib, 43);
    EXPECT_EQ(a.hashes, b.hashes);
    EXPECT_EQ(a.lines, b.lines);
    // An ASSERT, since the lines below index into the hashes.
    ASSERT_EQ(a.hashes.size(), 4u);
    EXPECT_NE(a.hashes[0], a.hashes[1]) << "the state moves on";
    EXPECT_NE(std::find(a.lines.begin(), a.lines.end(), "Swimmer enter Buoy"), a.lines.end())
        << "the swimmer meets the buoy on its path";

    auto rolls = [](const Outcome& r) {
        std::vector<std::string> out;
        for (const auto& l : r.lines)
            if (l.rfind("roll ", 0) == 0) out.push_back(l);
        return out;
    };
    // Rolls fall on frames 7, 14 and so on up to 238: 34 of them, which is 240 / 7 rounded down.
    EXPECT_EQ(rolls(a).size(), 240u / 7);
    EXPECT_NE(rolls(a), rolls(c));
    // Dice's height is the sum of its rolls, so other draws leave it elsewhere at the end.
    EXPECT_NE(a.hashes.back(), c.hashes.back());
}

}  // namespace
