// CharacterController::move: stops in front of solid colliders and slides along them.
#include <gtest/gtest.h>

#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::CharacterController;
using eng::Collider;
using eng::GameObject;
using eng::World;

// Each test gets its own world with one capsule at x = 0 and one box wall. The capsule's side is
// 0.5 out from its centre, so it meets the wall face at 4.5 when the centre is at 4.0.
struct Controller : ::testing::Test {
    World world{[] {
        auto s = tbtest::services();
        s.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
        return s;
    }()};
    CharacterController* body = nullptr;
    GameObject* wall = nullptr;
    void SetUp() override {
        body = world.createObject("Shark")->addComponent<CharacterController>();  // capsule r 0.5, height 2
        wall = world.createObject("Wall");
        auto* c = wall->addComponent<Collider>();
        c->shape = eng::ShapeKind::Box;
        c->size = {1, 10, 40};  // its near face at x = 4.5
        wall->setPosition({5, 0, 0});
        world.runFrame();
    }
    glm::vec3 at() const { return body->gameObject().position(); }
};

TEST_F(Controller, StopsInFrontOfAWall) {
    body->move({10, 0, 0});
    EXPECT_NEAR(at().x, 4.0f, 0.02f);
    EXPECT_LE(at().x, 4.0f);
    EXPECT_NEAR(at().y, 0.0f, 1e-3f);
    body->move({1, 0, 0});
    EXPECT_NEAR(at().x, 4.0f, 0.02f) << "pressing on does not push through";
    body->move({-3, 0, 0});
    EXPECT_NEAR(at().x, 1.0f, 0.02f) << "moving away is free";
}

TEST_F(Controller, SlidesAlongTheWall) {
    body->move({10, 0, 6});
    EXPECT_NEAR(at().x, 4.0f, 0.02f);
    EXPECT_GT(at().z, 5.0f) << "the part along the wall is kept";
    EXPECT_LE(at().z, 6.0f + 1e-3f);
}

TEST_F(Controller, WallMovedThisFrameIsSeen) {
    wall->setPosition({3, 0, 0});  // near face at 2.5; no physics step since
    body->move({10, 0, 0});
    EXPECT_NEAR(at().x, 2.0f, 0.02f);
}

// The capsule crosses the wall twice, out to 10 while the wall is a trigger and back to 0 while it
// is solid but switched off, so each setting is tried alone.
TEST_F(Controller, TriggersAndSwitchedOffCollidersDoNotBlock) {
    wall->getComponent<Collider>()->isTrigger = true;
    body->move({10, 0, 0});
    EXPECT_NEAR(at().x, 10.0f, 1e-3f);
    wall->getComponent<Collider>()->isTrigger = false;
    wall->getComponent<Collider>()->setEnabled(false);
    body->move({-10, 0, 0});
    EXPECT_NEAR(at().x, 0.0f, 1e-3f);
}

TEST_F(Controller, InactiveControllerMovesWithoutCollision) {
    body->setEnabled(false);
    body->move({10, 0, 0});
    EXPECT_NEAR(at().x, 10.0f, 1e-4f);
}

}  // namespace
