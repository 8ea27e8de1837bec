// The nearest-hit ray walk and the ray grid's nearest hit against Bullet's own ray test,
// on the same crowd of bodies.
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include "engine/backends/bullet/nearest_ray.h"
#include "engine/physics/ray_grid.h"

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
        // Twins: a second body of the same shape at the same pose, put in last so that it
        // sits elsewhere in the tree; a ray that hits one hits both at the same fraction.
        for (int i = 0; i < 400; i += 10) {
            twins_.push_back(objects_[static_cast<size_t>(i)].get());
            const btCollisionObject& first = *twins_.back();
            add(*const_cast<btCollisionShape*>(first.getCollisionShape()), first.getWorldTransform(),
                !first.hasContactResponse());
            twins_.push_back(objects_.back().get());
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
    std::vector<std::unique_ptr<btCollisionObject>>& objects() { return objects_; }
    // 1 for the first of twins, 2 for the second, 0 for a body without a twin.
    int twin(const btCollisionObject* object) const {
        const auto at = std::find(twins_.begin(), twins_.end(), object);
        return at == twins_.end() ? 0 : 1 + static_cast<int>((at - twins_.begin()) % 2);
    }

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
    std::vector<const btCollisionObject*> twins_;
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
    EXPECT_EQ(crowd.broadphase().m_sets[0].m_leaves, 440);
    for (bool hitTriggers : {true, false}) {
        const int hits = expectSameHits(crowd, 11, hitTriggers);
        // Most rays hit something, and some miss everything.
        EXPECT_GT(hits, 500) << "hitTriggers " << hitTriggers;
        EXPECT_LT(hits, 1500) << "hitTriggers " << hitTriggers;
    }
}

// The crowd's bodies in a ray grid, each in its Bullet box grown by a margin.
void fileAll(Crowd& crowd, RayGrid& grid) {
    auto& objects = crowd.objects();
    for (uint32_t key = 0; key < objects.size(); ++key) {
        btVector3 lo, hi;
        objects[key]->getCollisionShape()->getAabb(objects[key]->getWorldTransform(), lo, hi);
        grid.set(key, glm::vec3(lo.x(), lo.y(), lo.z()) - 0.05f, glm::vec3(hi.x(), hi.y(), hi.z()) + 0.05f);
    }
}

// Casts rays through the grid and through Bullet's tree; the same body at the same
// fraction, bit for bit. Counts the hits on the first and on the second of twins (ties
// that the walk's order decides).
void expectSameHitsFromTheGrid(Crowd& crowd, RayGrid& grid, unsigned seed, bool hitTriggers, int twins[3]) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-30.0f, 30.0f);
    std::uniform_real_distribution<float> length(0.5f, 70.0f);
    auto& objects = crowd.objects();
    for (int i = 0; i < 1500; ++i) {
        const glm::vec3 from(place(random), place(random), place(random));
        glm::vec3 direction(place(random), place(random), place(random));
        if (i % 6 == 0) direction = glm::vec3(0, -1, 0);  // down onto the floor, along an axis
        if (glm::length(direction) < 1e-3f) continue;
        const glm::vec3 unit = glm::normalize(direction);
        const float range = length(random);
        const glm::vec3 end = from + unit * range;
        const btVector3 btFrom(from.x, from.y, from.z), btTo(end.x, end.y, end.z);
        Closest bullet(btFrom, btTo, hitTriggers);
        crowd.world().rayTest(btFrom, btTo, bullet);
        const Closest ray(btFrom, btTo, hitTriggers);
        GridNearest ours(crowd.broadphase(), ray, range, [&](uint32_t key) { return objects[key].get(); });
        EXPECT_TRUE(grid.cast(from, unit, range, ours)) << "ray " << i;
        EXPECT_EQ(ours.nearest(), bullet.m_collisionObject) << "ray " << i;
        if (bullet.hasHit()) {
            EXPECT_EQ(ours.fraction(), bullet.m_closestHitFraction) << "ray " << i;
        }
        ++twins[crowd.twin(bullet.m_collisionObject)];
    }
}

TEST(NearestRayTest, TheGridFindsTheHitBulletsRayTestFindsTiesIncluded) {
    Crowd crowd(7);
    RayGrid grid;
    fileAll(crowd, grid);
    int twins[3] = {0, 0, 0};
    for (bool hitTriggers : {true, false}) expectSameHitsFromTheGrid(crowd, grid, 11, hitTriggers, twins);
    // Ties went either way: the first added of twins won some, the second others.
    EXPECT_GT(twins[1], 0);
    EXPECT_GT(twins[2], 0);
    // A third of the crowd moves (Bullet's tree boxes then carry margins).
    auto& objects = crowd.objects();
    for (size_t i = 0; i < objects.size(); i += 3) {
        btTransform pose = objects[i]->getWorldTransform();
        pose.setOrigin(pose.getOrigin() + btVector3(1.5f, -0.7f, 0.3f));
        objects[i]->setWorldTransform(pose);
        crowd.world().updateSingleAabb(objects[i].get());
    }
    fileAll(crowd, grid);
    expectSameHitsFromTheGrid(crowd, grid, 12, false, twins);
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
