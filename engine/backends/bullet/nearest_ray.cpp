#include "engine/backends/bullet/nearest_ray.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

namespace eng {

namespace {

// How far before a node's box the nearest hit must lie for the node to be skipped, in
// world units: far above the shape test's own tolerance (Bullet's convex cast stops
// within 0.001 of a surface) and float rounding at the ray's coordinates.
constexpr btScalar kSkipSlack = 0.01f;
constexpr btScalar kRelativeSlack = 1e-5f;
// A box wider than this on any axis, in world units, is large.
constexpr btScalar kLargeBox = 64.0f;

// Bullet's lists of the proxies of each stage: links[0] the previous, links[1] the next.
void unlink(btDbvtProxy* proxy, btDbvtProxy*& list) {
    if (proxy->links[0]) {
        proxy->links[0]->links[1] = proxy->links[1];
    } else {
        list = proxy->links[1];
    }
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
}

void linkFirst(btDbvtProxy* proxy, btDbvtProxy*& list) {
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list) list->links[0] = proxy;
    list = proxy;
}

}  // namespace

void NearestRay::test(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                      btCollisionWorld::RayResultCallback& callback) {
    // The same direction, signs and length as btCollisionWorld::rayTest works them out.
    btVector3 direction = to - from;
    direction.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        signs[i] = inverse[i] < btScalar(0);
    }
    const btScalar length = direction.dot(to - from);
    const btScalar slack =
        kSkipSlack +
        kRelativeSlack * (length + std::max({std::abs(from.x()), std::abs(from.y()), std::abs(from.z())}));
    btTransform fromTransform = btTransform::getIdentity();
    fromTransform.setOrigin(from);
    btTransform toTransform = btTransform::getIdentity();
    toTransform.setOrigin(to);

    // Dynamic set, then the fixed one, as Bullet's broadphase walks them.
    for (const btDbvt& set : broadphase.m_sets) {
        if (!set.m_root) continue;
        stack_.clear();
        stack_.push_back(set.m_root);
        while (!stack_.empty()) {
            // Nothing is nearer than a hit at the start; Bullet stops testing there too.
            if (callback.m_closestHitFraction == btScalar(0)) return;
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            const btScalar reach = std::min(length, callback.m_closestHitFraction * length + slack);
            const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar entry = 1;
            if (!btRayAabb2(from, inverse, signs, bounds, entry, 0, reach)) continue;
            if (node->isinternal()) {
                // Popped second child first, as in Bullet's walk.
                stack_.push_back(node->childs[0]);
                stack_.push_back(node->childs[1]);
                continue;
            }
            auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
            btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, object->getCollisionShape(),
                                            object->getWorldTransform(), callback);
        }
    }
}

bool reachedFirst(const btDbvtBroadphase& broadphase, const btCollisionObject& a,
                  const btCollisionObject& b) {
    const btDbvtNode* x = static_cast<const btDbvtProxy*>(a.getBroadphaseHandle())->leaf;
    const btDbvtNode* y = static_cast<const btDbvtProxy*>(b.getBroadphaseHandle())->leaf;
    if (x == y) return false;
    auto rootOf = [](const btDbvtNode* node, int& depth) {
        depth = 0;
        for (; node->parent; node = node->parent) ++depth;
        return node;
    };
    int depthX = 0, depthY = 0;
    const btDbvtNode* rootX = rootOf(x, depthX);
    const btDbvtNode* rootY = rootOf(y, depthY);
    if (rootX != rootY) return rootX == broadphase.m_sets[0].m_root;
    for (; depthX > depthY; --depthX) x = x->parent;
    for (; depthY > depthX; --depthY) y = y->parent;
    while (x->parent != y->parent) {
        x = x->parent;
        y = y->parent;
    }
    return x->parent->childs[1] == x;  // the walk pops the second child first
}

void moveLargeToFixedSet(btDbvtBroadphase& broadphase, btCollisionObject& object) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy || proxy->stage == btDbvtBroadphase::STAGECOUNT) return;
    const btVector3 size = proxy->m_aabbMax - proxy->m_aabbMin;
    if (!(size.x() > kLargeBox || size.y() > kLargeBox || size.z() > kLargeBox)) return;
    // What Bullet's own broadphase does when it moves a proxy that stayed still over.
    unlink(proxy, broadphase.m_stageRoots[proxy->stage]);
    linkFirst(proxy, broadphase.m_stageRoots[btDbvtBroadphase::STAGECOUNT]);
    const btDbvtVolume volume = proxy->leaf->volume;
    broadphase.m_sets[0].remove(proxy->leaf);
    proxy->leaf = broadphase.m_sets[1].insert(volume, proxy);
    proxy->stage = btDbvtBroadphase::STAGECOUNT;
}

}  // namespace eng
