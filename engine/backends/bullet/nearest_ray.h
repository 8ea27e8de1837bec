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

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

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

// Moves `object`, just added to the collision world, into the broadphase's second tree
// (the one Bullet keeps for bodies that stay still) when its box is larger than the
// crowd's bodies by far (a seabed, a wall): in the tree of moving bodies the nodes above
// such a box are as large as it is, and every ray and sweep walks down them. Bullet
// takes it back into the first tree the first time it moves.
void moveLargeToFixedSet(btDbvtBroadphase& broadphase, btCollisionObject& object);

}  // namespace eng
