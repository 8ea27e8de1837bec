// World::raycast: the nearest collider along the ray within the length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::Collider;
using eng::GameObject;
using eng::World;

// Each test gets its own world, so walls and edits from one test do not reach another. Rays here
// start at the origin and, but for the zero direction, run along the z axis.
struct Raycast : ::testing::Test {
    // The physics world has to be among the services before World is constructed, so a lambda
    // called on the spot fills them first.
    World world{[] {
        auto s = tbtest::services();
        s.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
        return s;
    }()};
    // The box is 1 deep and centred on z, so its near face lies at z - 0.5: a wall at 5 is hit at
    // distance 4.5, one at 10 at 9.5.
    GameObject* wall(const std::string& name, float z) {
        GameObject* o = world.createObject(name);
        auto* c = o->addComponent<Collider>();
        c->shape = eng::ShapeKind::Box;
        c->size = {4, 4, 1};
        o->setPosition({0, 0, z});  // placed after the collider was added
        return o;
    }
    // A miss comes back as an empty optional and is turned into "nothing", so hits and misses can
    // be compared as plain strings.
    std::string hitName(glm::vec3 dir, float length, bool triggers = true) {
        auto hit = eng::physics(world).raycast({0, 0, 0}, dir, length, triggers);
        return hit ? hit->collider->gameObject().name() : "nothing";
    }
};

TEST_F(Raycast, ReturnsTheFirstColliderWithinTheLength) {
    GameObject* near = wall("Near", 5);
    wall("Far", 10);
    GameObject* ghost = world.createObject("Ghost");
    ghost->setPosition({0, 0, 2});
    auto* trigger = ghost->addComponent<Collider>();
    trigger->isTrigger = true;

    // The direction has length 3, yet the distance expected below is 4.5 in world units, not 1.5
    // multiples of the direction.
    auto hit = eng::physics(world).raycast({0, 0, 0}, {0, 0, 3}, 20.0f, false);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), near);
    EXPECT_NEAR(hit->distance, 4.5f, 0.01f);
    EXPECT_NEAR(hit->point.z, 4.5f, 0.01f);

    EXPECT_EQ(hitName({0, 0, 1}, 20.0f), "Ghost") << "triggers are hit unless left out";
    EXPECT_EQ(hitName({0, 0, 1}, 1.4f), "nothing") << "the trigger sphere begins at 1.5";
    // 4.4 stops just short of the near face at 4.5, and the nearer trigger is left out by the
    // flag.
    EXPECT_EQ(hitName({0, 0, 1}, 4.4f, false), "nothing");
    EXPECT_EQ(hitName({0, 0, -1}, 20.0f), "nothing");
    // A zero direction counts as a miss.
    EXPECT_EQ(hitName({0, 0, 0}, 20.0f), "nothing");
    near->setActive(false);
    EXPECT_EQ(hitName({0, 0, 1}, 20.0f, false), "Far");
    near->setActive(true);
    // Near's face is now at 11.5, behind Far's at 9.5. No frame runs in between, so the ray itself
    // must pick up the move.
    near->setPosition({0, 0, 12});
    EXPECT_EQ(hitName({0, 0, 1}, 20.0f, false), "Far") << "moved objects are seen at once";
}

TEST_F(Raycast, RaysInsideAFrameSeeMovesAtOnceAndShapeEditsByTheNextStep) {
    GameObject* near = wall("Near", 5);
    wall("Far", 10);
    std::vector<std::string> seen;
    tbtest::TestRecorder* caster = tbtest::addRecorder(world, "Caster");
    caster->onUpdate = [&](tbtest::TestRecorder&) {
        // The callback runs in every frame; the edits are made in one frame alone, so that seen
        // ends with exactly two entries.
        if (world.time().frameCount() != 2) return;
        auto* box = near->getComponent<Collider>();
        box->size = {4, 4, 3};  // before the frame's first ray: its near face moves to 3.5
        seen.push_back(
            std::to_string(eng::physics(world).raycast({0, 0, 0}, {0, 0, 1}, 20.0f, false)->distance));
        near->setPosition({0, 0, 12});  // a move is seen by the next ray of the same frame
        // Still 3 deep, the box now begins at 10.5, so Far at 9.5 is the nearer one.
        seen.push_back(hitName({0, 0, 1}, 20.0f, false));
        box->size = {4, 4, 1};  // after the first ray: seen from the next physics step
        near->setPosition({0, 0, 5});
    };
    world.runFrame();
    world.runFrame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(std::stof(seen[0]), 3.5f, 0.01f);
    EXPECT_EQ(seen[1], "Far");
    world.runFrame();
    world.runFrame();  // a physics step has run since the last edit
    EXPECT_NEAR(eng::physics(world).raycast({0, 0, 0}, {0, 0, 1}, 20.0f, false)->distance, 4.5f, 0.01f);
}

}  // namespace
