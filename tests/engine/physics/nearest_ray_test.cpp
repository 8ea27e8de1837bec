// The nearest-hit ray walk against Bullet's own ray test, on the same crowd of bodies.
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include "engine/backends/bullet/nearest_ray.h"

namespace eng {
namespace {

// Bullet's closest-hit callback, optionally passing through triggers (bodies with no
// contact response), as the backend's own callback does.
struct Closest : btCollisionWorld::ClosestRayResultCallback {
    Closest(const btVector3& from, const btVector3& to, bool hitTriggers)
        : ClosestRayResultCallback(from, to), hitTriggers_(hitTriggers) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers_ || object->hasContactResponse();
    }
    bool hitTriggers_;
};

// A crowd of spheres, turned boxes and capsules in a 40-unit cube, some of them
// triggers, over a floor and a wall far larger than any of them.
class Crowd {
public:
    explicit Crowd(unsigned seed) : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> place(-20.0f, 20.0f);
        std::uniform_real_distribution<float> size(0.3f, 2.5f);
        std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
        for (int i = 0; i < 400; ++i) {
            switch (i % 3) {
                case 0:
                    shapes_.push_back(std::make_unique<btSphereShape>(size(random)));
                    break;
                case 1:
                    shapes_.push_back(
                        std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random))));
                    break;
                default:
                    shapes_.push_back(std::make_unique<btCapsuleShape>(size(random), size(random)));
                    break;
            }
            btQuaternion turn(btVector3(0.3f, 1.0f, -0.2f).normalized(), angle(random));
            add(*shapes_.back(), btTransform(turn, btVector3(place(random), place(random), place(random))),
                i % 4 == 0);
        }
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(150, 1, 150)));
        floor_ = &add(*shapes_.back(), btTransform(btQuaternion::getIdentity(), btVector3(0, -22, 0)), false);
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(1, 40, 150)));
        add(*shapes_.back(), btTransform(btQuaternion::getIdentity(), btVector3(22, 0, 0)), true);
    }
    ~Crowd() {
        for (auto& object : objects_) world_.removeCollisionObject(object.get());
    }

    btDbvtBroadphase& broadphase() { return broadphase_; }
    btCollisionWorld& world() { return world_; }
    btCollisionObject& floor() { return *floor_; }

private:
    btCollisionObject& add(btCollisionShape& shape, const btTransform& pose, bool trigger) {
        objects_.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& object = *objects_.back();
        object.setCollisionShape(&shape);
        object.setWorldTransform(pose);
        if (trigger)
            object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world_.addCollisionObject(&object);
        moveLargeToFixedSet(broadphase_, object);
        return object;
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    btCollisionObject* floor_ = nullptr;
};

// Casts the same rays both ways and expects the same body at the same fraction, bit for
// bit; returns how many hit.
int expectSameHits(Crowd& crowd, unsigned seed, bool hitTriggers) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-30.0f, 30.0f);
    std::uniform_real_distribution<float> length(0.5f, 70.0f);
    NearestRay nearest;
    int hits = 0;
    for (int i = 0; i < 1500; ++i) {
        const btVector3 from(place(random), place(random), place(random));
        btVector3 direction(place(random), place(random), place(random));
        if (direction.length2() < 1e-6f) continue;
        const btVector3 to = from + direction.normalized() * length(random);
        Closest bullet(from, to, hitTriggers);
        crowd.world().rayTest(from, to, bullet);
        Closest ours(from, to, hitTriggers);
        nearest.test(crowd.broadphase(), from, to, ours);
        EXPECT_EQ(ours.m_collisionObject, bullet.m_collisionObject) << "ray " << i;
        EXPECT_EQ(ours.m_closestHitFraction, bullet.m_closestHitFraction) << "ray " << i;
        hits += bullet.hasHit() ? 1 : 0;
    }
    return hits;
}

TEST(NearestRayTest, FindsTheHitBulletsRayTestFinds) {
    Crowd crowd(7);
    // The floor and the wall went to the tree of bodies that stay still; the crowd did not.
    EXPECT_EQ(crowd.broadphase().m_sets[1].m_leaves, 2);
    EXPECT_EQ(crowd.broadphase().m_sets[0].m_leaves, 400);
    for (bool hitTriggers : {true, false}) {
        const int hits = expectSameHits(crowd, 11, hitTriggers);
        // Most rays hit something, and some miss everything.
        EXPECT_GT(hits, 500) << "hitTriggers " << hitTriggers;
        EXPECT_LT(hits, 1500) << "hitTriggers " << hitTriggers;
    }
}

TEST(NearestRayTest, ALargeBodyThatMovesIsStillFound) {
    Crowd crowd(3);
    btCollisionObject& floor = crowd.floor();
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -5, 0)));
    crowd.world().updateSingleAabb(&floor);
    // Bullet took it back into the tree of moving bodies.
    EXPECT_EQ(crowd.broadphase().m_sets[1].m_leaves, 1);
    // Beside the crowd, up through the floor's new place.
    const btVector3 from(100, -10, 100);
    const btVector3 to(100, -3, 100);
    Closest up(from, to, false);
    NearestRay().test(crowd.broadphase(), from, to, up);
    EXPECT_EQ(up.m_collisionObject, &floor);
    EXPECT_NEAR(up.m_closestHitFraction, 4.0f / 7.0f, 1e-3f);
    expectSameHits(crowd, 5, false);
}

}  // namespace
}  // namespace eng
