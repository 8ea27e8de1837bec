// The Bullet backend's trigger scan tests sphere pairs itself and brings Bullet's own
// objects up to date only for rays and sweeps. Checked here: the sphere answer agrees
// with Bullet's to the last bit, and rays and sweeps see bodies moved since the scan.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/backends/bullet/bullet_physics.h"
#include "engine/physics/physics_backend.h"

namespace eng {
namespace {

using Pairs = std::vector<std::pair<BodyId, BodyId>>;

ShapeDesc sphere(float radius) {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    return s;
}

ShapeDesc box(glm::vec3 halfExtents) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.halfExtents = halfExtents;
    return s;
}

Pose at(glm::vec3 position) {
    Pose p;
    p.position = position;
    return p;
}

// Whether Bullet itself reports a contact between two spheres (a trigger query from a).
bool bulletSpheresTouch(glm::vec3 a, float ra, glm::vec3 b, float rb) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btSphereShape shapeA(ra);
    btSphereShape shapeB(rb);
    btCollisionObject objectA;
    btCollisionObject objectB;
    objectA.setCollisionShape(&shapeA);
    objectB.setCollisionShape(&shapeB);
    objectA.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(a.x, a.y, a.z)));
    objectB.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.x, b.y, b.z)));
    world.addCollisionObject(&objectA);
    world.addCollisionObject(&objectB);
    struct Count : btCollisionWorld::ContactResultCallback {
        int points = 0;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            ++points;
            return 0;
        }
    } count;
    world.contactTest(&objectA, count);
    world.removeCollisionObject(&objectB);
    world.removeCollisionObject(&objectA);
    return count.points > 0;
}

TEST(BulletScanTest, SpherePairsAgreeWithBulletAtTheTouchingDistance) {
    struct Case {
        glm::vec3 a;
        float ra;
        float rb;
        glm::vec3 direction;
    };
    const Case cases[] = {
        {{0, 0, 0}, 1.0f, 0.5f, {1, 0, 0}},
        {{0.3f, -1.7f, 2.9f}, 0.8f, 0.8f, {1, 1, 0}},
        {{-12.25f, 0.5f, 40.1f}, 0.35f, 1.75f, {0.3f, -0.4f, 0.86f}},
        {{1500.0f, -20.0f, 987.5f}, 2.5f, 0.01f, {-1, 2, 3}},
        {{0, 0, 0}, 1e-4f, 3e-4f, {0, 1, 1}},
    };
    int touching = 0;
    int apart = 0;
    for (const Case& c : cases) {
        const glm::vec3 b0 = c.a + glm::normalize(c.direction) * (c.ra + c.rb);
        // The centre distance of the two spheres, a few steps of float rounding either side
        // of the sum of radii.
        for (int step = -4; step <= 4; ++step) {
            glm::vec3 b = b0;
            const float toward = c.direction.x >= 0 ? INFINITY : -INFINITY;
            for (int k = 0; k < std::abs(step); ++k) b.x = std::nextafter(b.x, step > 0 ? toward : -toward);
            const bool expected = bulletSpheresTouch(c.a, c.ra, b, c.rb);
            (expected ? touching : apart)++;
            auto world = makeBulletPhysics();
            const BodyId ta = world->createBody(sphere(c.ra), at(c.a), true);
            const BodyId tb = world->createBody(sphere(c.rb), at(b), false);
            EXPECT_EQ(world->triggerOverlaps(), (expected ? Pairs{{ta, tb}} : Pairs{}))
                << "spheres " << c.ra << " and " << c.rb << " at step " << step;
        }
    }
    // Both answers occur, so the steps straddle the boundary.
    EXPECT_GT(touching, 0);
    EXPECT_GT(apart, 0);
}

TEST(BulletScanTest, RaysAndSweepsSeeBodiesMovedSinceTheLastScan) {
    auto world = makeBulletPhysics();
    const BodyId wall = world->createBody(box({0.5f, 5, 5}), at({50, 0, 0}), false);
    const BodyId walker = world->createBody(sphere(0.5f), at({0, 0, 0}), false);
    const BodyId trigger = world->createBody(sphere(1), at({50, 0, 0}), true);
    EXPECT_EQ(world->triggerOverlaps(), (Pairs{{wall, trigger}}));

    world->setPose(wall, at({5, 0, 0}));
    EXPECT_EQ(world->triggerOverlaps(), Pairs{});
    auto hit = world->raycast({0, 0, 0}, {1, 0, 0}, 100, false, walker);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, wall);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(world->moveCharacter(walker, {10, 0, 0}).x, 4.0f - 0.01f, 1e-3f);

    // Moved away after the sweep and a scan; switched off and back on while away.
    world->setPose(wall, at({-20, 0, 0}));
    EXPECT_EQ(world->triggerOverlaps(), Pairs{});
    world->setEnabled(wall, false);
    world->setEnabled(wall, true);
    EXPECT_NEAR(world->moveCharacter(walker, {10, 0, 0}).x, 13.99f, 1e-3f);
    hit = world->raycast({0, 0, 0}, {-1, 0, 0}, 100, false, walker);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

}  // namespace
}  // namespace eng
