/*
 * Checks what a PhysicsBackend reports about its bodies, first through the Bullet backend and at
 * the end through the null one. The tests add bodies with createBody, change them with setPose,
 * setEnabled, moveCharacter or destroyBody, and read the effect back through triggerOverlaps,
 * raycast or the returned position. Most expected values are worked out by hand from the shapes'
 * geometry; for spheres at the touching distance and for a changing crowd they come from a plain
 * Bullet world holding the same shapes. Ids follow creation order, so that order fixes how
 * expected pairs are written.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/backends/bullet/bullet_physics.h"
#include "engine/physics/physics_backend.h"

namespace eng {
namespace {

using Pairs = std::vector<std::pair<BodyId, BodyId>>;

constexpr float kSkin = 0.01f;  // the backend's stand-off distance from what a character hits

ShapeDesc sphere(float radius, glm::vec3 center = glm::vec3(0.0f)) {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

// Takes half sizes: box({0.5f, 5, 5}) at x = 5 spans x from 4.5 to 5.5.
ShapeDesc box(glm::vec3 halfExtents) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.halfExtents = halfExtents;
    return s;
}

// The height includes both round caps: capsule(0.5f, 2) reaches from y = -1 to y = 1, and its caps
// are centred at y = -0.5 and 0.5.
ShapeDesc capsule(float radius, float height, glm::vec3 center = glm::vec3(0.0f)) {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
}

// glm's quaternion constructor takes w first, so the default rotation is no turn at all.
Pose at(glm::vec3 position, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
        glm::vec3 scale = glm::vec3(1.0f)) {
    Pose p;
    p.position = position;
    p.rotation = rotation;
    p.scale = scale;
    return p;
}

// A positive angle turns +x towards -z: aroundY(90) takes the centre offset (3, 0, 0) to (0, 0,
// -3).
glm::quat aroundY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
// Turned by 90 degrees, an upright capsule lies along the x axis.
glm::quat aroundZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// GoogleTest constructs the fixture anew for each test, so each one starts with an empty world
// whose ids begin at 1.
class BulletPhysicsTest : public ::testing::Test {
protected:
    std::unique_ptr<PhysicsBackend> world = makeBulletPhysics();
};

// --- trigger overlaps -------------------------------------------------------------

struct OverlapCase {
    const char* name;
    ShapeDesc trigger;
    Pose triggerPose;
    ShapeDesc other;
    Pose otherPose;
    bool touching;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures;
// without it the struct would be dumped as raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class TriggerOverlapCases : public ::testing::TestWithParam<OverlapCase> {};

// The trigger is created first and so has the lower id, which is why it comes first in the
// expected pair.
TEST_P(TriggerOverlapCases, ReportsExactlyTheTouchingPairs) {
    const OverlapCase& c = GetParam();
    auto world = makeBulletPhysics();
    const BodyId trigger = world->createBody(c.trigger, c.triggerPose, true);
    const BodyId other = world->createBody(c.other, c.otherPose, false);
    const Pairs expected = c.touching ? Pairs{{trigger, other}} : Pairs{};
    EXPECT_EQ(world->triggerOverlaps(), expected);
}

const glm::vec3 kOrigin{0.0f};

// Many cases sit just either side of contact. The sphere off the box's corner is 0.3 beyond it on
// each axis, about 0.52 away and more than its radius of 0.5; at 0.2 per axis the distance is
// about 0.35 and they touch. The sphere near the capsule's cap at (0.9, 1.4) is about 1.27 from
// the cap centre (0, 0.5), more than the two radii together, although the bounding boxes overlap.
// In the last case the scale of 3 applies to both offset and radius, so the sphere reaches x = 3 +
// 1.5 = 4.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerOverlapCases,
    ::testing::Values(
        OverlapCase{"SphereSphereTouch", sphere(1), at(kOrigin), sphere(0.5f), at({1.4f, 0, 0}), true},
        OverlapCase{"SphereSphereApart", sphere(1), at(kOrigin), sphere(0.5f), at({1.6f, 0, 0}), false},
        OverlapCase{"BigSphereSwallowsSmallBox", sphere(3), at(kOrigin), box(glm::vec3(0.2f)),
                    at({0.5f, 0.3f, 0}), true},
        OverlapCase{"SmallBoxDeepInsideBigBox", box(glm::vec3(3)), at(kOrigin), box(glm::vec3(0.25f)),
                    at(kOrigin), true},
        OverlapCase{"BigBoxAroundSmallTrigger", box(glm::vec3(0.25f)), at({0.5f, 0, 0}), box(glm::vec3(3)),
                    at(kOrigin), true},
        // Sphere off the box's corner: the bounding boxes overlap, the shapes do not.
        OverlapCase{"SphereOffBoxCorner", box(glm::vec3(1)), at(kOrigin), sphere(0.5f),
                    at({1.3f, 1.3f, 1.3f}), false},
        OverlapCase{"SphereOnBoxCorner", box(glm::vec3(1)), at(kOrigin), sphere(0.5f), at({1.2f, 1.2f, 1.2f}),
                    true},
        // Rotated 45 degrees the box's edge reaches out to x = sqrt(2).
        OverlapCase{"RotatedBoxEdgeReachesSphere", box(glm::vec3(1)), at(kOrigin, aroundY(45)), sphere(0.1f),
                    at({1.45f, 0, 0}), true},
        OverlapCase{"UnrotatedBoxMissesSphere", box(glm::vec3(1)), at(kOrigin), sphere(0.1f),
                    at({1.45f, 0, 0}), false},
        OverlapCase{"SphereTouchesCapsuleSide", sphere(0.5f), at({0.9f, 0.4f, 0}), capsule(0.5f, 2),
                    at(kOrigin), true},
        OverlapCase{"SphereNearCapsuleCapCornerApart", sphere(0.5f), at({0.9f, 1.4f, 0}), capsule(0.5f, 2),
                    at(kOrigin), false},
        OverlapCase{"SphereOnCapsuleCap", sphere(0.5f), at({0, 1.4f, 0}), capsule(0.5f, 2), at(kOrigin),
                    true},
        OverlapCase{"SphereInsideCapsuleCore", sphere(0.1f), at(kOrigin), capsule(0.5f, 2), at(kOrigin),
                    true},
        OverlapCase{"CapsuleInsideBox", capsule(0.3f, 1), at(kOrigin), box(glm::vec3(2)), at(kOrigin), true},
        OverlapCase{"LyingCapsuleAboveBoxApart", capsule(0.5f, 3), at({0, 1.6f, 0}, aroundZ(90)),
                    box(glm::vec3(1)), at(kOrigin), false},
        OverlapCase{"LyingCapsuleOnBox", capsule(0.5f, 3), at({0, 1.4f, 0}, aroundZ(90)), box(glm::vec3(1)),
                    at(kOrigin), true},
        // The shape's center offset moves the sphere onto the box.
        OverlapCase{"CenterOffsetReachesBox", sphere(0.5f, {3, 0, 0}), at(kOrigin), box(glm::vec3(0.5f)),
                    at({3.8f, 0, 0}), true},
        OverlapCase{"CenterOffsetIsRotated", sphere(0.5f, {3, 0, 0}), at(kOrigin, aroundY(90)),
                    box(glm::vec3(0.5f)), at({3.8f, 0, 0}), false},
        // Scale grows the sphere to its largest component and stretches a box per axis.
        OverlapCase{"ScaledSphereReaches", sphere(0.5f), at(kOrigin, aroundY(0), {1, 3, 1}), sphere(0.1f),
                    at({1.3f, 0, 0}), true},
        OverlapCase{"ScaledBoxReachesAlongStretchedAxis", box(glm::vec3(0.5f)),
                    at(kOrigin, aroundY(0), {4, 1, 1}), sphere(0.1f), at({1.9f, 0, 0}), true},
        OverlapCase{"ScaledBoxStaysThinAcross", box(glm::vec3(0.5f)), at(kOrigin, aroundY(0), {4, 1, 1}),
                    sphere(0.1f), at({0, 0.7f, 0}), false},
        OverlapCase{"ScaledCenterOffset", sphere(0.5f, {1, 0, 0}), at(kOrigin, aroundY(0), glm::vec3(3)),
                    sphere(0.1f), at({4.5f, 0, 0}), true}),
    [](const ::testing::TestParamInfo<OverlapCase>& c) { return std::string(c.param.name); });

// Order goes by id, not by role: the solids were created first, so they lead their pairs. The two
// triggers are 1.8 apart with radii adding up to 2; each could find the other, yet the pair must
// appear once. The overlapping solids must not appear.
TEST_F(BulletPhysicsTest, OverlapPairsAreSortedUniqueAndNeedATrigger) {
    const BodyId solidA = world->createBody(box(glm::vec3(1)), at(kOrigin), false);
    const BodyId solidB =
        world->createBody(box(glm::vec3(1)), at({0.5f, 0, 0}), false);  // solids overlap each other
    const BodyId triggerA = world->createBody(sphere(1), at({0.5f, 0.5f, 0}), true);
    const BodyId triggerB = world->createBody(sphere(1), at({2.3f, 0.5f, 0}), true);
    world->createBody(sphere(1), at({50, 0, 0}), false);  // touches nothing

    // triggerB reaches x = 1.3: into solidB (x up to 1.5) and triggerA, short of solidA (x up to 1).
    const Pairs expected{{solidA, triggerA}, {solidB, triggerA}, {solidB, triggerB}, {triggerA, triggerB}};
    EXPECT_EQ(world->triggerOverlaps(), expected);
}

// Both solids touch the trigger at first, so each later change in the list comes from a switch or
// a destroy and not from a pose.
TEST_F(BulletPhysicsTest, DisabledAndDestroyedBodiesLeaveTheOverlaps) {
    const BodyId trigger = world->createBody(sphere(2), at(kOrigin), true);
    const BodyId a = world->createBody(sphere(0.5f), at({1, 0, 0}), false);
    const BodyId b = world->createBody(box(glm::vec3(0.5f)), at({-1, 0, 0}), false);
    ASSERT_EQ(world->triggerOverlaps(), (Pairs{{trigger, a}, {trigger, b}}));

    world->setEnabled(a, false);
    EXPECT_EQ(world->triggerOverlaps(), (Pairs{{trigger, b}}));
    world->setEnabled(trigger, false);
    EXPECT_EQ(world->triggerOverlaps(), Pairs{});

    // Nothing has moved, so switching the bodies back on must restore the old contact with a,
    // while b is gone for good.
    world->setEnabled(trigger, true);
    world->setEnabled(a, true);
    world->destroyBody(b);
    EXPECT_EQ(world->triggerOverlaps(), (Pairs{{trigger, a}}));
}

TEST_F(BulletPhysicsTest, OverlapsFollowPoses) {
    const BodyId trigger = world->createBody(sphere(1), at(kOrigin), true);
    const BodyId solid = world->createBody(box(glm::vec3(0.5f)), at({10, 0, 0}), false);
    EXPECT_EQ(world->triggerOverlaps(), Pairs{});

    // The box's near face is now at 1.2 - 0.5 = 0.7, inside the sphere's radius of 1.
    world->setPose(solid, at({1.2f, 0, 0}));
    EXPECT_EQ(world->triggerOverlaps(), (Pairs{{trigger, solid}}));

    // 0.01 apart: the broadphase boxes still overlap, the shapes do not.
    world->setPose(solid, at({1.51f, 0, 0}));
    EXPECT_EQ(world->triggerOverlaps(), Pairs{});

    // Moved while disabled: re-enabling uses the new pose, not the touching old one.
    world->setPose(solid, at({1.2f, 0, 0}));
    world->setEnabled(trigger, false);
    // At (20, 0, 0) the trigger is far from the solid at 1.2, whereas its earlier pose at the
    // origin would touch it.
    world->setPose(trigger, at({20, 0, 0}));
    world->setEnabled(trigger, true);
    EXPECT_EQ(world->triggerOverlaps(), Pairs{});

    // Changing the scale rebuilds the shape.
    world->setPose(trigger, at({20, 0, 0}, aroundY(0), glm::vec3(3)));
    // The solid's far face is at 18.3. A sphere of radius 3 around x = 20 reaches down to 17 and
    // touches it; at scale 1 it reaches only 19, so the pair must vanish again below.
    world->setPose(solid, at({17.8f, 0, 0}));
    EXPECT_EQ(world->triggerOverlaps(), (Pairs{{trigger, solid}}));
    world->setPose(trigger, at({20, 0, 0}));
    EXPECT_EQ(world->triggerOverlaps(), Pairs{});
}

// --- the scan's own sphere test, and Bullet brought up to date for rays and sweeps ---

// Whether Bullet itself reports a contact between two spheres (a trigger query from a).
bool bulletSpheresTouch(glm::vec3 a, float ra, glm::vec3 b, float rb) {
    // Declaration order matters here: the world keeps pointers to the dispatcher, broadphase and
    // configuration, and locals are destroyed in reverse order, so these three outlive it.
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
    // Bullet calls this once for each contact point it reports. Only whether any came is used, so
    // the points' depth and position are ignored.
    struct Count : btCollisionWorld::ContactResultCallback {
        int points = 0;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            ++points;
            return 0;
        }
    } count;
    world.contactTest(&objectA, count);
    // The objects are declared after the world and destroyed before it, and the world's destructor
    // still visits the objects it holds. They must be taken out first.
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
    // The cases vary what affects rounding: an exact sum on an axis, slanted directions,
    // coordinates far from the origin next to a tiny radius, and two radii well below a
    // thousandth.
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
        // Puts b where the centres are the sum of the radii apart, up to rounding. In the first
        // case b0.x is exactly 1.0 + 0.5 = 1.5.
        const glm::vec3 b0 = c.a + glm::normalize(c.direction) * (c.ra + c.rb);
        // The centre distance of the two spheres, a few steps of float rounding either side
        // of the sum of radii.
        for (int step = -4; step <= 4; ++step) {
            glm::vec3 b = b0;
            const float toward = c.direction.x >= 0 ? INFINITY : -INFINITY;
            // Each nextafter moves x to the neighbouring float, away from a for positive steps
            // when the direction has an x part. Near 1.5 neighbours are 2^-23 apart, so four steps
            // change x by about 4.8e-7, too little for a tolerance-based comparison to notice.
            for (int k = 0; k < std::abs(step); ++k) b.x = std::nextafter(b.x, step > 0 ? toward : -toward);
            const bool expected = bulletSpheresTouch(c.a, c.ra, b, c.rb);
            (expected ? touching : apart)++;
            // A fresh backend per step keeps earlier pairs out of the answer. The first sphere is
            // the trigger, matching the object that bulletSpheresTouch queries from.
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

// Scans are put between setPose and the queries on purpose: a scan that uses up the news of a move
// without passing it on to Bullet would leave rays and sweeps with the old pose.
TEST(BulletScanTest, RaysAndSweepsSeeBodiesMovedSinceTheLastScan) {
    auto world = makeBulletPhysics();
    const BodyId wall = world->createBody(box({0.5f, 5, 5}), at({50, 0, 0}), false);
    const BodyId walker = world->createBody(sphere(0.5f), at({0, 0, 0}), false);
    const BodyId trigger = world->createBody(sphere(1), at({50, 0, 0}), true);
    EXPECT_EQ(world->triggerOverlaps(), (Pairs{{wall, trigger}}));

    world->setPose(wall, at({5, 0, 0}));
    EXPECT_EQ(world->triggerOverlaps(), Pairs{});
    // The ray starts at the centre of walker, so walker is passed as the body to ignore. The
    // wall's near face is at 5 - 0.5 = 4.5.
    auto hit = world->raycast({0, 0, 0}, {1, 0, 0}, 100, false, walker);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, wall);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    // The sphere's centre stops its radius 0.5 and the skin 0.01 short of the face, at 3.99. This
    // also leaves walker at 3.99 for the next move.
    EXPECT_NEAR(world->moveCharacter(walker, {10, 0, 0}).x, 4.0f - 0.01f, 1e-3f);

    // Moved away after the sweep and a scan; switched off and back on while away.
    world->setPose(wall, at({-20, 0, 0}));
    EXPECT_EQ(world->triggerOverlaps(), Pairs{});
    // Switching off and on must bring the wall back at -20. If it came back at x = 5, the next
    // move would stop at once instead of going the full 10 from 3.99 to 13.99.
    world->setEnabled(wall, false);
    world->setEnabled(wall, true);
    EXPECT_NEAR(world->moveCharacter(walker, {10, 0, 0}).x, 13.99f, 1e-3f);
    // Cast towards -x, where the wall's near face is now at -20 + 0.5 = -19.5.
    hit = world->raycast({0, 0, 0}, {-1, 0, 0}, 100, false, walker);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

// --- ray casts --------------------------------------------------------------------

TEST_F(BulletPhysicsTest, RayHitsTheNearestBodyWithTrueDistance) {
    world->createBody(box(glm::vec3(0.5f)), at({10, 0, 0}), false);
    const BodyId nearest = world->createBody(box(glm::vec3(0.5f)), at({3, 0, 0}), false);
    world->createBody(sphere(0.5f), at({6, 0, 0}), false);
    world->createBody(sphere(0.5f), at({-2, 0, 0}), false);  // behind the origin

    // A non-normalised direction must not scale the distance.
    const auto hit = world->raycast(kOrigin, {4, 0, 0}, 100, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, nearest);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
}

// The sphere's near side is at z = 10 - 1 = 9, so a range of 8.9 falls short and 9.1 reaches it.
// The second direction has length 0.1; a range scaled by it would end at 0.91 and miss.
TEST_F(BulletPhysicsTest, RayStopsAtMaxDistance) {
    const BodyId target = world->createBody(sphere(1), at({0, 0, 10}), false);
    EXPECT_FALSE(world->raycast(kOrigin, {0, 0, 1}, 8.9f, false).has_value());
    const auto hit = world->raycast(kOrigin, {0, 0, 0.1f}, 9.1f, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, target);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
}

TEST_F(BulletPhysicsTest, RayFiltersTriggersIgnoredAndDisabledBodies) {
    const BodyId trigger = world->createBody(box(glm::vec3(0.5f)), at({2, 0, 0}), true);
    const BodyId first = world->createBody(box(glm::vec3(0.5f)), at({4, 0, 0}), false);
    const BodyId second = world->createBody(box(glm::vec3(0.5f)), at({6, 0, 0}), false);
    const BodyId third = world->createBody(box(glm::vec3(0.5f)), at({8, 0, 0}), false);

    // Maps a miss to kNoBody, so that the checks below can compare ids directly.
    auto firstHit = [&](bool hitTriggers, BodyId ignore) {
        const auto hit = world->raycast(kOrigin, {1, 0, 0}, 100, hitTriggers, ignore);
        return hit ? hit->body : kNoBody;
    };
    EXPECT_EQ(firstHit(false, kNoBody), first);
    EXPECT_EQ(firstHit(true, kNoBody), trigger);
    // An ignored body must not stop the ray: it goes on to the next body that counts, here past
    // the trigger at 2 to the box at 4.
    EXPECT_EQ(firstHit(true, trigger), first);
    EXPECT_EQ(firstHit(false, first), second);

    world->setEnabled(first, false);
    EXPECT_EQ(firstHit(false, kNoBody), second);
    // The switched-off body and the ignored one are skipped together, which leaves the box at 8.
    EXPECT_EQ(firstHit(false, second), third);
    world->setEnabled(first, true);
    EXPECT_EQ(firstHit(false, kNoBody), first);
}

TEST_F(BulletPhysicsTest, RayHitsRotatedBoxOnItsDiagonalFaces) {
    // Turned 45 degrees the box is a diamond seen from above: |x - 5| + |z| <= sqrt(2).
    const BodyId rotated = world->createBody(box(glm::vec3(1)), at({5, 0, 0}, aroundY(45)), false);
    for (float z : {0.5f, -0.3f, 1.2f}) {
        const auto hit = world->raycast({0, 0, z}, {1, 0, 0}, 100, false);
        ASSERT_TRUE(hit.has_value()) << "z = " << z;
        EXPECT_EQ(hit->body, rotated);
        // The near face is where 5 - x + |z| = sqrt(2). For z = 0.5 that gives x = 5 - 1.414 +
        // 0.5, about 4.086.
        EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(2.0f) + std::abs(z), 1e-3f) << "z = " << z;
    }
    // At z = 1.5 the ray passes beyond the diamond's tip at about 1.414.
    EXPECT_FALSE(world->raycast({0, 0, 1.5f}, {1, 0, 0}, 100, false).has_value());
}

// A crowd of spheres and boxes kept alike in the backend and in a plain Bullet world
// (whose ray test walks its own tree), moved, switched off and on, scaled, destroyed and
// added to between volleys of rays from outside it: each ray hits the same body at the
// same distance in both. Rays cross the crowd, so many of them hit.
TEST(BulletRayTest, RaysKeepUpWithACrowdThatChanges) {
    // One body as both worlds know it. Its id belongs to the backend, while shape and object
    // belong to the reference world. The object is held by pointer so that its address, which the
    // reference world keeps, stays the same when the vector grows or is compacted.
    struct Twin {
        BodyId id = kNoBody;
        bool isSphere = true;
        glm::vec3 half{0.5f};
        Pose pose;
        bool enabled = true;
        std::unique_ptr<btConvexShape> shape;
        std::unique_ptr<btCollisionObject> object;
    };
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld reference(&dispatcher, &broadphase, &config);
    auto world = makeBulletPhysics();
    std::vector<Twin> crowd;
    std::mt19937 random(21);
    std::uniform_real_distribution<float> place(-25.0f, 25.0f);
    std::uniform_real_distribution<float> size(0.3f, 2.0f);

    // Brings the reference object in line with half and pose, with a new shape each time. The
    // object has only a raw pointer to its shape, so it must be given the new one before anything
    // uses it again. Taking h.x for a sphere's radius is right only while scales are uniform, as
    // they are here; the backend uses the largest component.
    auto build = [&](Twin& t) {
        const glm::vec3 h = t.half * t.pose.scale;
        if (t.isSphere) {
            t.shape = std::make_unique<btSphereShape>(h.x);
        } else {
            t.shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
        }
        t.object->setCollisionShape(t.shape.get());
        const glm::quat& q = t.pose.rotation;
        t.object->setWorldTransform(
            btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                        btVector3(t.pose.position.x, t.pose.position.y, t.pose.position.z)));
    };
    // Random values go into the twin first and both worlds are filled from it, so they get equal
    // bodies. The index decides the kind (even: sphere) and whether it is a trigger (every third),
    // which gives triggers of both kinds.
    auto add = [&](int i) {
        Twin t;
        t.isSphere = i % 2 == 0;
        t.half = t.isSphere ? glm::vec3(size(random)) : glm::vec3(size(random), size(random), size(random));
        t.pose = at({place(random), place(random), place(random)}, aroundY(place(random) * 7.0f));
        t.id = world->createBody(t.isSphere ? sphere(t.half.x) : box(t.half), t.pose, i % 3 == 0);
        t.object = std::make_unique<btCollisionObject>();
        build(t);
        reference.addCollisionObject(t.object.get());
        crowd.push_back(std::move(t));
    };
    for (int i = 0; i < 300; ++i) add(i);

    // The seed fixes the rays and the text names the phase in failure messages. A failed ASSERT
    // returns from this lambda only, so the test goes on with the next phase.
    auto volley = [&](unsigned seed, const char* after) {
        std::mt19937 rays(seed);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        int hits = 0;
        for (int i = 0; i < 200; ++i) {
            const float a = angle(rays), b = angle(rays);
            // The start lies on a sphere of radius 80 around the origin, outside the crowd, so no
            // ray begins inside a body. The aim is a random point of the cube, at most about 43
            // from the origin, so a length of 200 goes well past it.
            const glm::vec3 from =
                80.0f * glm::vec3(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
            const glm::vec3 unit = glm::normalize(glm::vec3(place(rays), place(rays), place(rays)) - from);
            const glm::vec3 to = from + unit * 200.0f;
            btCollisionWorld::ClosestRayResultCallback expected(btVector3(from.x, from.y, from.z),
                                                                btVector3(to.x, to.y, to.z));
            // Selects Bullet's GJK ray cast in place of its default sub-simplex one. The two can
            // round differently, and the distances below are held to 1e-4.
            expected.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            reference.rayTest(expected.m_rayFromWorld, expected.m_rayToWorld, expected);
            // The reference objects carry no trigger flag and all count as solid, so the backend
            // must be asked to hit triggers too.
            const auto hit = world->raycast(from, unit, 200.0f, true);
            ASSERT_EQ(hit.has_value(), expected.hasHit()) << after << ", ray " << i;
            if (!hit) continue;
            ++hits;
            const auto twin = std::find_if(crowd.begin(), crowd.end(), [&](const Twin& t) {
                return t.object.get() == expected.m_collisionObject;
            });
            ASSERT_NE(twin, crowd.end());
            EXPECT_EQ(hit->body, twin->id) << after << ", ray " << i;
            // Bullet gives the hit as a fraction of the ray, which times its length of 200 is the
            // distance.
            EXPECT_NEAR(hit->distance, expected.m_closestHitFraction * 200.0f, 1e-4f)
                << after << ", ray " << i;
        }
        // Guards against a volley that agrees only because nearly every ray misses.
        EXPECT_GT(hits, 50) << after;
    };
    volley(1, "at first");

    // The branches exclude each other and the first match wins: body 6 is moved although 6 % 5 is
    // 1, body 1 is switched off, and body 2 is grown. Both worlds must get the same change in each
    // branch, or later volleys compare different crowds.
    for (size_t i = 0; i < crowd.size(); ++i) {
        Twin& t = crowd[i];
        if (i % 3 == 0) {  // moved, a few far
            t.pose.position +=
                i % 9 == 0 ? glm::vec3(place(random), 0, place(random)) : glm::vec3(0.2f, -0.1f, 0.3f);
            world->setPose(t.id, t.pose);
            build(t);
            // Bullet's ray test walks the broadphase boxes, so a moved object needs its box
            // refreshed or rays would still look for it in the old place.
            if (t.enabled) reference.updateSingleAabb(t.object.get());
        } else if (i % 5 == 1) {  // switched off
            t.enabled = false;
            world->setEnabled(t.id, false);
            reference.removeCollisionObject(t.object.get());
        } else if (i % 7 == 2) {  // grown, which rebuilds the shape
            t.pose.scale = glm::vec3(1.5f);
            world->setPose(t.id, t.pose);
            // The object is out of the reference world while its shape is replaced, and adding it
            // again computes its box from the grown shape.
            reference.removeCollisionObject(t.object.get());
            build(t);
            reference.addCollisionObject(t.object.get());
        }
    }
    volley(2, "after moves, switches and growth");

    for (size_t i = 0; i < crowd.size(); ++i) {
        Twin& t = crowd[i];
        // Only even indices return: body 16 is switched back on, while 1 and 11 stay off. The last
        // volley therefore still crosses a crowd with disabled bodies in it.
        if (!t.enabled && i % 2 == 0) {  // back on, where it was
            t.enabled = true;
            world->setEnabled(t.id, true);
            reference.addCollisionObject(t.object.get());
        }
    }
    // A tenth destroyed (each slot taken by a new body), the rest of the new ones added.
    for (size_t i = 4; i < crowd.size(); i += 10) {
        Twin& t = crowd[i];
        world->destroyBody(t.id);
        // The object must leave the reference world before it is freed, since that world holds
        // just a raw pointer to it.
        if (t.enabled) reference.removeCollisionObject(t.object.get());
        t.object.reset();
        // Marks the entry for the erase after the loop. Erasing here would shift the later bodies
        // and change which ones the index picks.
        t.id = kNoBody;
    }
    crowd.erase(std::remove_if(crowd.begin(), crowd.end(), [](const Twin& t) { return t.id == kNoBody; }),
                crowd.end());
    for (int i = 0; i < 60; ++i) add(i);
    volley(3, "after switches back on, destroys and new bodies");

    // The crowd is declared after the reference world and so is destroyed before it. Objects still
    // in that world must be removed now, or its destructor would visit freed memory.
    for (Twin& t : crowd)
        if (t.enabled) reference.removeCollisionObject(t.object.get());
}

// A zero direction and a zero or negative range count as a miss and do not throw. An infinite
// range is valid and must still find the sphere, so it cannot simply be multiplied into an end
// point.
TEST_F(BulletPhysicsTest, RayFindsNothingForDegenerateInput) {
    world->createBody(sphere(1), at({3, 0, 0}), false);
    EXPECT_FALSE(world->raycast(kOrigin, {0, 0, 0}, 100, true).has_value());
    EXPECT_FALSE(world->raycast(kOrigin, {1, 0, 0}, 0, true).has_value());
    EXPECT_FALSE(world->raycast(kOrigin, {1, 0, 0}, -5, true).has_value());
    EXPECT_TRUE(world->raycast(kOrigin, {1, 0, 0}, std::numeric_limits<float>::infinity(), true).has_value());
}

// Tries three shapes with four starting points that lie inside all of them. The ray must not
// report the shape it starts in, neither at distance 0 nor where it leaves, but the box behind it
// with its face at 4.5. From x = -0.3 that is 4.8 away.
TEST(BulletRayTest, RayFromInsideAShapePassesOutOfIt) {
    for (const ShapeDesc& shape : {sphere(1), box(glm::vec3(1)), capsule(0.5f, 3)}) {
        for (const glm::vec3 origin :
             {glm::vec3(0.0f), glm::vec3(0, 0.2f, 0), glm::vec3(-0.3f, 0, 0), glm::vec3(0.3f, 0.2f, 0.1f)}) {
            auto world = makeBulletPhysics();
            world->createBody(shape, at(kOrigin), false);
            const BodyId behind = world->createBody(box({0.5f, 3, 3}), at({5, 0, 0}), false);
            const auto hit = world->raycast(origin, {1, 0, 0}, 100, false);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->body, behind) << "shape kind " << static_cast<int>(shape.kind) << ", origin x "
                                         << origin.x << " y " << origin.y;
            EXPECT_NEAR(hit->distance, 4.5f - origin.x, 1e-3f);
        }
    }
}

// --- character moves --------------------------------------------------------------

// A wall whose face towards the origin is the plane x = 4.5.
class CharacterMoveTest : public BulletPhysicsTest {
protected:
    void SetUp() override { wall = world->createBody(box({0.5f, 5, 5}), at({5, 0, 0}), false); }
    BodyId wall = kNoBody;
};

struct MoverCase {
    const char* name;
    ShapeDesc shape;
    float halfWidth;  // extent of the shape along x from its pose
};

void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.name; }

// Derives from TestWithParam and not from CharacterMoveTest, so its test builds its own wall.
class CharacterShapeCases : public ::testing::TestWithParam<MoverCase> {};

TEST_P(CharacterShapeCases, StopsInFrontOfWall) {
    const MoverCase& c = GetParam();
    auto world = makeBulletPhysics();
    world->createBody(box({0.5f, 5, 5}), at({5, 0, 0}), false);
    const BodyId mover = world->createBody(c.shape, at(kOrigin), false);

    const glm::vec3 end = world->moveCharacter(mover, {10, 0, 0});
    // The pose position at which the shape would just touch the wall: 4.0 for the capsule, 3.75
    // for the sphere. The offset capsule reaches 1 + 0.5 = 1.5 from its pose and gives 3.0.
    const float contactX = 4.5f - c.halfWidth;
    EXPECT_LE(end.x, contactX + 1e-3f);
    // Leaves room for up to twice the skin, so x may lie from 0.02 short of contact to 0.001 past
    // it.
    EXPECT_GE(end.x, contactX - 2.0f * kSkin);
    EXPECT_NEAR(end.y, 0.0f, 1e-4f);
    EXPECT_NEAR(end.z, 0.0f, 1e-4f);

    // Pushing on into the wall gets nowhere.
    const glm::vec3 again = world->moveCharacter(mover, {1, 0, 0});
    EXPECT_LE(again.x, contactX + 1e-3f);
    // Pushing again must not send the character backwards either, as taking the stand-off distance
    // off a second time would.
    EXPECT_GE(again.x, end.x - 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CharacterShapeCases,
                         ::testing::Values(MoverCase{"Capsule", capsule(0.5f, 2), 0.5f},
                                           MoverCase{"Sphere", sphere(0.75f), 0.75f},
                                           MoverCase{"Box", box({0.5f, 1, 0.5f}), 0.5f},
                                           MoverCase{"OffsetCapsule", capsule(0.5f, 2, {1, 0, 0}), 1.5f}),
                         [](const ::testing::TestParamInfo<MoverCase>& c) {
                             return std::string(c.param.name);
                         });

// Compared with EXPECT_EQ, since a move that hits nothing must add the displacement as it is, with
// no skin taken off. The values are exact in float. The capsule's side gets to x = 1.75, well
// clear of the wall.
TEST_F(CharacterMoveTest, FreeMoveIsExactAndUpdatesThePose) {
    const BodyId mover = world->createBody(capsule(0.5f, 2), at({0, 0, -3}), false);
    const glm::vec3 end = world->moveCharacter(mover, {1.25f, 0.5f, -2});
    EXPECT_EQ(end, glm::vec3(1.25f, 0.5f, -5));

    // The body really is there now: a ray finds it and a trigger sees it.
    const auto hit = world->raycast({1.25f, 0.5f, 0}, {0, 0, -1}, 10, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, mover);
    // The capsule's surface facing the ray is at z = -5 + 0.5 = -4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST_F(CharacterMoveTest, DiagonalMoveSlidesAlongTheWall) {
    const BodyId mover = world->createBody(capsule(0.5f, 2), at(kOrigin), false);
    // Unhindered, the move would end at (8, 0, 3). The wall takes the x part beyond about 3.99 and
    // must leave z alone; the wall runs to z = 5, so the capsule is beside it the whole way.
    const glm::vec3 end = world->moveCharacter(mover, {8, 0, 3});
    EXPECT_LE(end.x, 4.0f + 1e-3f);
    EXPECT_GE(end.x, 4.0f - 2.0f * kSkin);
    EXPECT_NEAR(end.y, 0.0f, 1e-3f);
    EXPECT_NEAR(end.z, 3.0f, 1e-2f);  // the tangential part of the move survives in full
}

// The slide along the first wall it meets leads into the second, which must stop it as well. With
// a radius of 0.5 the faces at x = 4.5 and z = 2.5 limit the centre to 4.0 and 2.0, and it has to
// get within 0.1 of both.
TEST_F(CharacterMoveTest, SlideStopsInACorner) {
    world->createBody(box({5, 5, 0.5f}), at({0, 0, 3}), false);  // face at z = 2.5
    const BodyId mover = world->createBody(sphere(0.5f), at(kOrigin), false);
    const glm::vec3 end = world->moveCharacter(mover, {10, 0, 8});
    EXPECT_LE(end.x, 4.0f + 1e-3f);
    EXPECT_LE(end.z, 2.0f + 1e-3f);
    EXPECT_GE(end.x, 3.9f);
    EXPECT_GE(end.z, 1.9f);
    EXPECT_NEAR(end.y, 0.0f, 1e-3f);
}

TEST_F(CharacterMoveTest, AcuteCornerHoldsTheCharacterOutOfBothWalls) {
    // A second wall meets the fixture's wall at 60 degrees, apex at (4.5, 0, 2). Sliding
    // along either wall pushes into the other one.
    const glm::quat turn = aroundY(-120);
    const glm::vec3 apex{4.5f, 0, 2};
    // The second wall's outward normal, about (0.5, 0, -0.866). Its dot product with the first
    // wall's normal (-1, 0, 0) is -0.5, so the normals are 120 degrees apart and the wedge is 60.
    const glm::vec3 normalB = turn * glm::vec3(-1, 0, 0);
    // The box's centre is offset by its half thickness of 0.5, which puts its face exactly through
    // the apex. Shifted by 8 with a half length of 10, the box also runs 2 units past the apex, so
    // there is no gap to slip through.
    world->createBody(box({0.5f, 5, 10}), at(apex + turn * glm::vec3(0.5f, 0, 8), turn), false);
    ASSERT_GT(normalB.x, 0.4f);  // faces back towards +x: the wedge between the walls is acute

    const float radius = 0.5f;
    const BodyId mover = world->createBody(sphere(radius), at({0, 0, -2}), false);
    // The first push comes from open space; the later ones start in the wedge close to both walls,
    // where an error in one slide would add up.
    for (int push = 0; push < 3; ++push) {
        const glm::vec3 end = world->moveCharacter(mover, {10, 0, 6});
        EXPECT_GE(4.5f - end.x, radius - 1e-3f) << "push " << push;
        // The dot product is the centre's distance from the second wall's plane, positive on the
        // open side. At the start (0, 0, -2) it is about 1.21.
        EXPECT_GE(glm::dot(end - apex, normalB), radius - 1e-3f) << "push " << push;
        EXPECT_NEAR(end.y, 0.0f, 1e-3f);
    }
}

// The path from 0 to 8 runs through the trigger, which spans 1 to 3, and through the switched-off
// wall at 4.5 to 5.5. The exact result shows that neither shortened the move.
TEST_F(CharacterMoveTest, TriggersAndDisabledBodiesDoNotBlock) {
    world->createBody(box(glm::vec3(1)), at({2, 0, 0}), true);
    const BodyId mover = world->createBody(capsule(0.5f, 2), at(kOrigin), false);
    world->setEnabled(wall, false);
    EXPECT_EQ(world->moveCharacter(mover, {8, 0, 0}), glm::vec3(8, 0, 0));
}

TEST_F(CharacterMoveTest, MovingAwayFromATouchedWallIsFree) {
    // The capsule's side lies exactly on the wall face, 4.0 + 0.5 = 4.5, so the sweep starts in
    // contact.
    const BodyId touching = world->createBody(capsule(0.5f, 2), at({4.0f, 0, 0}), false);
    EXPECT_NEAR(world->moveCharacter(touching, {-1, 0, 0}).x, 3.0f, 1e-4f);

    // Starts 0.05 inside the wall. At y = 2 it passes clear above the first capsule, which now
    // stands at x = 3 with its top at y = 1.
    const BodyId inside = world->createBody(sphere(0.5f), at({4.05f, 2, 0}), false);
    const glm::vec3 end = world->moveCharacter(inside, {-1, 0, 0});
    EXPECT_NEAR(end.x, 3.05f, 1e-4f);
    EXPECT_NEAR(end.y, 2.0f, 1e-4f);
}

TEST_F(CharacterMoveTest, SweepsFromTheShapeCenterButReturnsThePosePosition) {
    world->createBody(box({10, 0.5f, 10}), at({0, -0.5f, 0}), false);  // floor, top at y = 0
    // Capsule standing on its pose: the shape sits 1 unit above it, bottom at the pose.
    const BodyId mover = world->createBody(capsule(0.5f, 2, {0, 1, 0}), at({0, 3, 0}), false);
    const glm::vec3 end = world->moveCharacter(mover, {0, -10, 0});
    // The shape's centre comes to rest near y = 1.01, but the returned value is the pose, near
    // 0.01. Returning the centre would fail the upper bound.
    EXPECT_GE(end.y, -1e-3f);
    EXPECT_LE(end.y, 2.0f * kSkin);
    EXPECT_NEAR(end.x, 0.0f, 1e-4f);
}

// The fixture's wall is still solid here; it is the mover's own switched-off state that lets it
// pass straight through.
TEST_F(CharacterMoveTest, DisabledCharacterMovesFreely) {
    const BodyId mover = world->createBody(sphere(0.5f), at(kOrigin), false);
    world->setEnabled(mover, false);
    EXPECT_EQ(world->moveCharacter(mover, {10, 0, 0}), glm::vec3(10, 0, 0));
}

// --- ids and errors -----------------------------------------------------------------

TEST_F(BulletPhysicsTest, IdsStartAtOneAndAreNeverReused) {
    const BodyId a = world->createBody(sphere(1), at(kOrigin), false);
    const BodyId b = world->createBody(sphere(1), at(kOrigin), true);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    // Destroying the newest body is the telling case: a counter taken from the number of living
    // bodies would hand out 2 again.
    world->destroyBody(b);
    EXPECT_EQ(world->createBody(sphere(1), at(kOrigin), false), 3u);
}

// Three kinds of id are refused: one already destroyed, kNoBody, and one that was not handed out.
// Then a non-finite value is tried in the radius, height, half extents, centre, position,
// displacement and scale, along with a rotation of length zero, which cannot be normalised.
TEST_F(BulletPhysicsTest, UnknownBodiesAndNonFiniteShapesAreRejected) {
    const BodyId a = world->createBody(sphere(1), at(kOrigin), false);
    world->destroyBody(a);
    EXPECT_THROW(world->destroyBody(a), std::invalid_argument);
    EXPECT_THROW(world->setPose(a, at(kOrigin)), std::invalid_argument);
    EXPECT_THROW(world->setEnabled(kNoBody, true), std::invalid_argument);
    EXPECT_THROW(world->moveCharacter(99, {1, 0, 0}), std::invalid_argument);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(world->createBody(sphere(nan), at(kOrigin), false), std::invalid_argument);
    EXPECT_THROW(world->createBody(capsule(0.5f, std::numeric_limits<float>::infinity()), at(kOrigin), false),
                 std::invalid_argument);
    EXPECT_THROW(world->createBody(box({1, nan, 1}), at(kOrigin), false), std::invalid_argument);
    EXPECT_THROW(world->createBody(sphere(1, {0, nan, 0}), at(kOrigin), false), std::invalid_argument);

    // A living body is needed here, so that the exceptions below come from the values and not from
    // an unknown id.
    const BodyId b = world->createBody(sphere(1), at(kOrigin), false);
    EXPECT_THROW(world->setPose(b, at({nan, 0, 0})), std::invalid_argument);
    EXPECT_THROW(world->setPose(b, at(kOrigin, glm::quat(0, 0, 0, 0))), std::invalid_argument);
    EXPECT_THROW(world->moveCharacter(b, {0, nan, 0}), std::invalid_argument);
    EXPECT_THROW(world->createBody(sphere(1), at(kOrigin, aroundY(0), {1, nan, 1}), false),
                 std::invalid_argument);
    // The body survived the rejected calls where it was.
    const auto hit = world->raycast({-5, 0, 0}, {1, 0, 0}, 10, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, b);
    // From x = -5 to the near side of the unit sphere at the origin. A rejected pose or move that
    // had been partly stored would change this distance.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

TEST_F(BulletPhysicsTest, FlatAndNegativeSizesStillCollide) {
    // With a half height of 0 the floor is a flat plate at y = 0. It must still stop a ray from
    // above and a falling sphere.
    const BodyId floor = world->createBody(box({5, 0, 5}), at(kOrigin), false);
    const auto hit = world->raycast({1, 3, 1}, {0, -1, 0}, 10, false);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, floor);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);

    const BodyId ball = world->createBody(sphere(0.5f), at({0, 2, 0}), false);
    const glm::vec3 end = world->moveCharacter(ball, {0, -5, 0});
    EXPECT_GT(end.y, 0.49f);
    // The sphere rests its radius above the plate plus the stand-off distance, near 0.51, and not
    // at -3 where the free move would end.
    EXPECT_LE(end.y, 0.5f + 2.0f * kSkin);

    // A mirrored (negative) size is the same box.
    const BodyId trigger = world->createBody(box({-1, 1, -1}), at({0, 0, 10}, aroundY(0), {1, -1, 1}), true);
    // The probe's centre is 0.1 inside the box near one corner, so the pair is found only if the
    // box has its full size on all three axes despite the negative half extents and scale.
    const BodyId probe = world->createBody(sphere(0.2f), at({0.9f, 0.9f, 10.9f}), false);
    EXPECT_EQ(world->triggerOverlaps(), (Pairs{{trigger, probe}}));
}

// --- null backend ---------------------------------------------------------------------

TEST(NullPhysicsTest, NothingCollidesAndMovesAreExact) {
    auto world = makeNullPhysics();
    const BodyId trigger = world->createBody(sphere(5), at(kOrigin), true);
    const BodyId wall = world->createBody(box(glm::vec3(5)), at({1, 0, 0}), false);
    const BodyId mover = world->createBody(capsule(0.5f, 2), at({0, 0, 1}), false);
    EXPECT_NE(trigger, wall);
    EXPECT_NE(wall, mover);

    EXPECT_EQ(world->triggerOverlaps(), Pairs{});
    EXPECT_FALSE(world->raycast({-10, 0, 0}, {1, 0, 0}, 100, true).has_value());
    EXPECT_EQ(world->moveCharacter(mover, {20, 0.5f, 0}), glm::vec3(20, 0.5f, 1));
    world->setPose(mover, at({-3, 0, 0}));
    // Starts from the pose just set, -3 + 1 = -2, and not from where the previous move ended.
    EXPECT_EQ(world->moveCharacter(mover, {1, 0, 0}), glm::vec3(-2, 0, 0));

    world->destroyBody(mover);
    // Like the Bullet backend, the null one refuses a destroyed id and does not give it to the
    // next body.
    EXPECT_THROW(world->moveCharacter(mover, {1, 0, 0}), std::invalid_argument);
    EXPECT_NE(world->createBody(sphere(1), at(kOrigin), false), mover);
}

}  // namespace
}  // namespace eng
