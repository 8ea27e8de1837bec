// A ray test through Bullet's broadphase tree for callers that keep only the nearest hit.
//
// btCollisionWorld::rayTest walks every tree node the whole ray crosses and runs the shape
// test on every leaf it reaches, though a closest-hit callback keeps only one of them: in
// a crowd, a ray pays for everything behind what it hits. This walk visits the nodes in
// the order Bullet does, but skips those that the ray enters only beyond the nearest hit
// found so far, and stops at a hit at the ray's start. A skipped leaf could only report
// a farther hit, and the leaves it does test come in Bullet's order, so the callback ends
// with the hit Bullet's own test gives it, ties included.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/ray_grid.h"

namespace eng {

class NearestRay {
public:
    // Tests the bodies of `broadphase` on the segment from `from` to `to`; `callback`
    // hears of hits as it does from btCollisionWorld::rayTest, and must be a callback
    // that keeps the nearest (every later hit it takes is nearer than the ones before).
    void test(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
              btCollisionWorld::RayResultCallback& callback);

private:
    std::vector<const btDbvtNode*> stack_;  // kept from ray to ray
};

// Whether Bullet's walk of the broadphase's trees (and NearestRay's) reaches the leaf of
// `a` before the leaf of `b`: the tree of moving bodies before the fixed one, and at the
// node where their paths part, the second child's side first. Both must be in the
// broadphase. Among hits at exactly the same fraction, a closest-hit callback keeps the
// one reached first.
bool reachedFirst(const btDbvtBroadphase& broadphase, const btCollisionObject& a, const btCollisionObject& b);

// The same walk's answer from the bodies a RayGrid hands over along the ray: each that
// Bullet's walk would test, and that the ray comes near enough to hit, is put to
// Bullet's ray test on its own with a fresh copy of `ray` (a closest-hit callback not
// yet used), and the nearest hit is kept. A hit's fraction does not depend on the hits
// found before it (Bullet's GJK cast starts afresh), so this ends with the body and
// fraction that Bullet's walk ends with, and among hits at exactly the same fraction
// with the one that walk reaches first. `objectOf(key)` gives the body filed under a
// key; each must be in `broadphase` and strictly inside its box in the grid.
template <class Callback, class ObjectOf>
class GridNearest final : public RayGrid::Visitor {
public:
    // `range` is the ray's length in world units (the distance from `ray`'s start to end).
    GridNearest(const btDbvtBroadphase& broadphase, const Callback& ray, float range, ObjectOf objectOf)
        : broadphase_(broadphase), ray_(ray), range_(range), objectOf_(objectOf) {
        const btVector3& from = ray.m_rayFromWorld;
        from_.setOrigin(from);
        to_.setOrigin(ray.m_rayToWorld);
        // The same direction, signs and length as btCollisionWorld::rayTest works them out.
        btVector3 direction = ray.m_rayToWorld - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            inverse_[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            signs_[i] = inverse_[i] < btScalar(0);
        }
        length_ = direction.dot(ray.m_rayToWorld - from);
        // As NearestRay's skip: far above the shape test's tolerance and the rounding.
        slack_ =
            0.01f + 1e-5f * (range + std::max({std::abs(from.x()), std::abs(from.y()), std::abs(from.z())}));
    }

    float visit(uint32_t key) override {
        btCollisionObject* object = objectOf_(key);
        if (mayHit(*object) && ray_.needsCollision(object->getBroadphaseHandle()) && crossesLeaf(*object)) {
            Callback probe = ray_;
            btCollisionWorld::rayTestSingle(from_, to_, object, object->getCollisionShape(),
                                            object->getWorldTransform(), probe);
            const btScalar f = probe.m_closestHitFraction;
            if (probe.hasHit() && (!nearest_ || f < fraction_ ||
                                   (f == fraction_ && reachedFirst(broadphase_, *object, *nearest_)))) {
                nearest_ = object;
                fraction_ = f;
            }
        }
        return nearest_ ? std::min(range_, fraction_ * range_ + slack_) : range_;
    }

    const btCollisionObject* nearest() const { return nearest_; }  // null: no hit
    btScalar fraction() const { return fraction_; }

private:
    // Whether Bullet's walk tests the body at all: the ray crosses the box of its leaf,
    // which is not quite the box it has in the grid (a body never moved has no margin).
    bool crossesLeaf(const btCollisionObject& object) const {
        const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->leaf;
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar entry = 1;
        return btRayAabb2(ray_.m_rayFromWorld, inverse_, signs_, bounds, entry, 0, length_);
    }

    // False for a sphere the segment passes wide of: Bullet's cast reports a hit only
    // where the ray comes within 0.001 of the surface, and the slack is far above that.
    bool mayHit(const btCollisionObject& object) const {
        const btCollisionShape* shape = object.getCollisionShape();
        if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return true;
        const btVector3& from = ray_.m_rayFromWorld;
        const btVector3 along = ray_.m_rayToWorld - from;
        const btVector3 toCentre = object.getWorldTransform().getOrigin() - from;
        const double length2 = along.length2();
        const double t = length2 > 0 ? std::clamp(double{toCentre.dot(along)} / length2, 0.0, 1.0) : 0.0;
        const double dx = toCentre.x() - t * along.x(), dy = toCentre.y() - t * along.y(),
                     dz = toCentre.z() - t * along.z();
        const double reach = double{static_cast<const btSphereShape*>(shape)->getRadius()} + slack_;
        return dx * dx + dy * dy + dz * dz <= reach * reach;
    }

    const btDbvtBroadphase& broadphase_;
    const Callback& ray_;
    float range_;
    ObjectOf objectOf_;
    float slack_ = 0.0f;
    btVector3 inverse_;
    unsigned int signs_[3] = {0, 0, 0};
    btScalar length_ = 0;
    btTransform from_ = btTransform::getIdentity();
    btTransform to_ = btTransform::getIdentity();
    const btCollisionObject* nearest_ = nullptr;
    btScalar fraction_ = 1;
};

// Moves `object`, just added to the collision world, into the broadphase's second tree
// (the one Bullet keeps for bodies that stay still) when its box is larger than the
// crowd's bodies by far (a seabed, a wall): in the tree of moving bodies the nodes above
// such a box are as large as it is, and every ray and sweep walks down them. Bullet
// takes it back into the first tree the first time it moves.
void moveLargeToFixedSet(btDbvtBroadphase& broadphase, btCollisionObject& object);

}  // namespace eng
