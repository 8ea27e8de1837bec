// Collision world on Bullet's btCollisionWorld. Nothing is simulated: bodies are
// static collision objects that move only through setPose/moveCharacter, and every
// query (trigger overlaps, rays, character sweeps) asks the broadphase afresh.
//
// Shapes and scale
//   The shape's `center` is baked into the object's world transform:
//   world = pose * translate(center * scale). Scale is baked into the shape's size
//   (the shape is rebuilt when the pose's scale changes):
//     box     half extents * |scale| per axis (exact, also non-uniform);
//     sphere  radius * the largest |scale| component;
//     capsule radius * max(|scale.x|, |scale.z|), total height * |scale.y|.
//   So spheres and capsules under non-uniform scale grow to the largest relevant
//   component instead of turning into ellipsoids. A capsule whose total height is
//   below 2 * radius becomes a sphere of that radius. Negative sizes count as their
//   magnitude and every size is at least 1e-4, so a zero-thickness box is a floor. Boxes keep Bullet's
//   collision margin (0.04 units, or a tenth of the smallest half extent if that is less): faces are exact,
//   edges and corners are rounded by the margin, for rays, overlaps and sweeps alike.
//
// Rays
//   Rays use Bullet's GJK ray cast, which is exact on spheres and capsules (the default
//   sub-simplex cast is off by a few millimetres). A shape that contains the ray origin
//   is never hit (Bullet alone reports it at distance 0 only from some starting
//   points); the ray carries on and can hit shapes behind it. To find out whether a
//   point is inside something, use a trigger.
//
// Character moves
//   Collide-and-slide: the body's own shape is swept along the remaining
//   displacement up to four times. On a hit the body stops a small skin short of the
//   contact and the rest of the move loses its component into the surface. Contacts
//   whose normal points along the motion (the body starts touching or slightly inside
//   something and moves away from it) do not block.
#include "engine/backends/bullet/bullet_physics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <glm/geometric.hpp>

namespace eng {
namespace {

constexpr float kMinDimension = 1e-4f;   // scaled shape sizes are clamped to this
constexpr float kTouchDistance = 1e-4f;  // contact points at most this far apart count as touching
constexpr float kSkin = 0.01f;           // a character stops this far short of what it hits
constexpr float kMinMove = 1e-6f;        // shorter moves are not swept
constexpr float kMaxRayLength = 1.0e5f;  // longer (or infinite) rays are cut to this
constexpr int kMaxSlideSteps = 4;
constexpr float kBoxLead = 0.25f;
constexpr int kRebalanceShare = 16;

btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

[[noreturn]] void noSuchBody(const char* where, BodyId id) {
    throw std::invalid_argument(std::string("PhysicsBackend::") + where + ": body " + std::to_string(id) +
                                " does not exist (never created or already destroyed)");
}

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Sizes come straight from scene data: a zero or negative size is read as its
// magnitude, clamped to a tiny minimum (a flat box is a usable floor), but a size
// that is not a number is a bug upstream.
void validate(const ShapeDesc& shape) {
    if (!finite(shape.center))
        throw std::invalid_argument("PhysicsBackend::createBody: shape center must be finite");
    switch (shape.kind) {
        case ShapeKind::Sphere:
            if (!std::isfinite(shape.radius)) {
                throw std::invalid_argument("PhysicsBackend::createBody: sphere radius must be finite");
            }
            return;
        case ShapeKind::Capsule:
            if (!std::isfinite(shape.radius) || !std::isfinite(shape.height)) {
                throw std::invalid_argument(
                    "PhysicsBackend::createBody: capsule radius and height must be finite");
            }
            return;
        case ShapeKind::Box:
            if (!finite(shape.halfExtents)) {
                throw std::invalid_argument("PhysicsBackend::createBody: box half extents must be finite");
            }
            return;
    }
    throw std::invalid_argument("PhysicsBackend::createBody: unknown shape kind " +
                                std::to_string(static_cast<int>(shape.kind)));
}

// Non-finite poses would poison the broadphase tree for every body. `body` is named
// in the message unless it is kNoBody; the message is only built for a bad pose.
void validate(const char* where, BodyId body, const Pose& pose) {
    const bool rotationOk = std::isfinite(pose.rotation.w) &&
                            finite({pose.rotation.x, pose.rotation.y, pose.rotation.z}) &&
                            glm::dot(pose.rotation, pose.rotation) > 1e-12f;
    if (finite(pose.position) && finite(pose.scale) && rotationOk) return;
    const std::string at =
        body == kNoBody ? std::string(where) : std::string(where) + "(body " + std::to_string(body) + ")";
    throw std::invalid_argument(
        "PhysicsBackend::" + at +
        ": pose has a non-finite position or scale, or a zero or non-finite rotation");
}

bool sameScale(glm::vec3 a, glm::vec3 b) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > 1e-5f * std::max(1.0f, std::abs(b[i]))) return false;
    }
    return true;
}

std::unique_ptr<btConvexShape> buildShape(const ShapeDesc& shape, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (shape.kind) {
        case ShapeKind::Sphere: {
            const float r = std::max(std::abs(shape.radius) * std::max({s.x, s.y, s.z}), kMinDimension);
            return std::make_unique<btSphereShape>(r);
        }
        case ShapeKind::Box: {
            const glm::vec3 he = glm::max(glm::abs(shape.halfExtents) * s, glm::vec3(kMinDimension));
            return std::make_unique<btBoxShape>(toBt(he));
        }
        case ShapeKind::Capsule: {
            const float r = std::max(std::abs(shape.radius) * std::max(s.x, s.z), kMinDimension);
            const float cylinder = std::max(std::abs(shape.height) * s.y - 2.0f * r, 0.0f);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;  // unreachable: validate() rejected the kind
}

struct Body {
    BodyId id = kNoBody;
    ShapeDesc shape;
    Pose pose;
    bool enabled = true;
    bool inTree = false;         // in the collision world (an enabled body may still wait in the queue)
    size_t queueSlot = 0;        // index in BulletPhysics::queued_ while waiting
    size_t triggerSlot = 0;      // index in BulletPhysics::triggers_ while an enabled trigger
    glm::vec3 builtScale{1.0f};  // scale the current collision shape was built for
    std::unique_ptr<btConvexShape> collisionShape;
    btCollisionObject object;
};

BodyId idOf(const btCollisionObject* object) {
    return static_cast<const Body*>(object->getUserPointer())->id;
}
bool isTrigger(const btCollisionObject* object) { return !object->hasContactResponse(); }
const btCollisionObject* objectOf(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

btTransform shapeTransform(const ShapeDesc& shape, const Pose& pose) {
    const glm::vec3 offset = pose.rotation * (shape.center * pose.scale);
    return btTransform(toBt(pose.rotation), toBt(pose.position + offset));
}

// Whether `point` (world space) lies strictly inside the object's shape.
bool contains(const btCollisionObject* object, const btVector3& point) {
    const btVector3 p = object->getWorldTransform().invXform(point);
    const btCollisionShape* shape = object->getCollisionShape();
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
            return p.length2() < r * r;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 he = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return std::abs(p.x()) < he.x() && std::abs(p.y()) < he.y() && std::abs(p.z()) < he.z();
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const btScalar r = capsule->getRadius();
            const btScalar h = capsule->getHalfHeight();
            const btVector3 axisPoint(0, std::clamp(p.y(), -h, h), 0);
            return (p - axisPoint).length2() < r * r;
        }
        default:
            return false;
    }
}

// Collects every body touching one trigger.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
    TouchCallback(const btCollisionObject* self, std::vector<std::pair<BodyId, BodyId>>& pairs)
        : self_(self), pairs_(pairs) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > kTouchDistance) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == self_ ? b->getCollisionObject() : a->getCollisionObject();
        const BodyId x = idOf(self_);
        const BodyId y = idOf(other);
        pairs_.emplace_back(std::min(x, y), std::max(x, y));
        return 0;
    }

    const btCollisionObject* self_;
    std::vector<std::pair<BodyId, BodyId>>& pairs_;
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool hitTriggers, const btCollisionObject* ignore)
        : ClosestRayResultCallback(from, to), hitTriggers_(hitTriggers), ignore_(ignore) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const btCollisionObject* object = objectOf(proxy);
        return object != ignore_ && (hitTriggers_ || !isTrigger(object));
    }

    // Bullet's GJK cast sometimes reports a shape around the origin as a hit at
    // distance 0 and sometimes not; we never hit it, so the answer does not depend on
    // where inside the shape the ray starts.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (contains(result.m_collisionObject, m_rayFromWorld)) return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    bool hitTriggers_;
    const btCollisionObject* ignore_;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), self_(self), motion_(to - from) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const btCollisionObject* object = objectOf(proxy);
        return object != self_ && !isTrigger(object);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // The normal points from the hit surface towards the mover; one that points
        // along the motion means we are already leaving this surface.
        if (normal.dot(motion_) >= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const btCollisionObject* self_;
    btVector3 motion_;
};

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms,
// about 4 MiB written through at start. This world only answers queries and keeps
// few of either at a time; Bullet allocates past a full pool.
btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

class BulletPhysics final : public PhysicsBackend {
public:
    BulletPhysics()
        : config_(smallPools()),
          dispatcher_(&config_),
          broadphase_(&pairCache_),
          world_(&dispatcher_, &broadphase_, &config_) {
        // Pairs are never kept (null pair cache), so adding or moving a body need not
        // look for the pairs it makes; queries walk the tree themselves.
        broadphase_.m_deferedcollide = true;
        // A moving body's tree box is stretched ahead of it by this share of its size,
        // so that small steps stay inside the box and cost no tree update.
        broadphase_.setVelocityPrediction(kBoxLead);
    }

    ~BulletPhysics() override {
        for (auto& body : bodies_) {
            if (body && body->inTree) world_.removeCollisionObject(&body->object);
        }
    }

    BulletPhysics(const BulletPhysics&) = delete;
    BulletPhysics& operator=(const BulletPhysics&) = delete;

    BodyId createBody(const ShapeDesc& shape, const Pose& pose, bool isTrigger, bool enabled) override {
        validate(shape);
        validate("createBody", kNoBody, pose);
        auto body = std::make_unique<Body>();
        body->id = static_cast<BodyId>(bodies_.size());
        body->shape = shape;
        body->pose = pose;
        body->builtScale = pose.scale;
        body->collisionShape = buildShape(shape, pose.scale);
        body->object.setCollisionShape(body->collisionShape.get());
        body->object.setWorldTransform(shapeTransform(shape, pose));
        body->object.setUserPointer(body.get());
        if (isTrigger) {
            body->object.setCollisionFlags(body->object.getCollisionFlags() |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        body->enabled = false;
        Body& added = *body;
        bodies_.push_back(std::move(body));  // ids are handed out in order: the id is the index
        if (enabled) enter(added);
        return added.id;
    }

    void destroyBody(BodyId id) override {
        Body& body = find("destroyBody", id);
        if (body.enabled) leave(body);
        bodies_[id].reset();
    }

    void setPose(BodyId id, const Pose& pose) override {
        Body& body = find("setPose", id);
        validate("setPose", id, pose);
        body.pose = pose;
        if (!sameScale(pose.scale, body.builtScale)) {
            // Swap the shape while out of the world so the broadphase proxy is rebuilt.
            const bool enabled = body.enabled;
            if (enabled) leave(body);
            body.collisionShape = buildShape(body.shape, pose.scale);
            body.object.setCollisionShape(body.collisionShape.get());
            body.builtScale = pose.scale;
            body.object.setWorldTransform(shapeTransform(body.shape, pose));
            if (enabled) enter(body);
            return;
        }
        syncTransform(body);
    }

    void setEnabled(BodyId id, bool enabled) override {
        Body& body = find("setEnabled", id);
        if (body.enabled == enabled) return;
        if (enabled) {
            enter(body);
        } else {
            leave(body);
        }
    }

    void collectTriggerOverlaps(std::vector<std::pair<BodyId, BodyId>>& pairs) override {
        insertQueued();
        keepTreeBalanced();
        pairs.clear();
        // Bodies lie apart in memory; the ones a few places ahead are fetched meanwhile.
        constexpr size_t kAhead = 4;
        for (size_t i = 0; i < triggers_.size(); ++i) {
            if (i + kAhead < triggers_.size()) {
                const btCollisionObject& ahead = triggers_[i + kAhead]->object;
                __builtin_prefetch(&ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(&ahead) + 64);
            }
            if (i + kAhead / 2 < triggers_.size()) {
                const btCollisionObject& next = triggers_[i + kAhead / 2]->object;
                __builtin_prefetch(next.getCollisionShape());
                __builtin_prefetch(next.getBroadphaseHandle());
            }
            Body* body = triggers_[i];
            TouchCallback callback(&body->object, pairs);
            world_.contactTest(&body->object, callback);
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    }

    std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, bool hitTriggers,
                                  BodyId ignore) override {
        const float length = glm::length(direction);
        if (!(length > 0.0f) || !std::isfinite(length) || !finite(origin) || !(maxDistance > 0.0f))
            return std::nullopt;
        const float range = std::min(maxDistance, kMaxRayLength);
        const glm::vec3 unit = direction / length;
        const btVector3 from = toBt(origin);
        const btVector3 to = toBt(origin + unit * range);

        insertQueued();
        const btCollisionObject* ignored = nullptr;
        if (ignore < bodies_.size() && bodies_[ignore]) ignored = &bodies_[ignore]->object;
        RayCallback callback(from, to, hitTriggers, ignored);
        world_.rayTest(from, to, callback);
        if (!callback.hasHit()) return std::nullopt;

        RayHit hit;
        hit.body = idOf(callback.m_collisionObject);
        hit.distance = callback.m_closestHitFraction * range;
        hit.point = origin + unit * hit.distance;
        return hit;
    }

    glm::vec3 moveCharacter(BodyId id, glm::vec3 displacement) override {
        Body& body = find("moveCharacter", id);
        if (!finite(displacement)) {
            throw std::invalid_argument("PhysicsBackend::moveCharacter: displacement for body " +
                                        std::to_string(id) + " is not finite");
        }
        if (!body.enabled) {
            body.pose.position += displacement;  // blocks nothing, so nothing blocks it either
            body.object.setWorldTransform(shapeTransform(body.shape, body.pose));
            return body.pose.position;
        }

        insertQueued();
        const btTransform start = body.object.getWorldTransform();
        glm::vec3 moved{0.0f};
        glm::vec3 remaining = displacement;
        for (int step = 0; step < kMaxSlideSteps; ++step) {
            const float length = glm::length(remaining);
            if (length < kMinMove) break;

            btTransform from = start;
            from.setOrigin(start.getOrigin() + toBt(moved));
            btTransform to = from;
            to.setOrigin(from.getOrigin() + toBt(remaining));
            SweepCallback callback(from.getOrigin(), to.getOrigin(), &body.object);
            world_.convexSweepTest(body.collisionShape.get(), from, to, callback);
            if (!callback.hasHit()) {
                moved += remaining;
                break;
            }

            const glm::vec3 dir = remaining / length;
            const float travel = std::max(callback.m_closestHitFraction * length - kSkin, 0.0f);
            moved += dir * travel;
            remaining -= dir * travel;

            if (callback.m_hitNormalWorld.length2() < 1e-12f) break;  // no surface to slide along
            const glm::vec3 normal = glm::normalize(toGlm(callback.m_hitNormalWorld));
            remaining -= normal * glm::dot(remaining, normal);
        }

        body.pose.position += moved;
        syncTransform(body);
        return body.pose.position;
    }

private:
    // Queues a body for the collision world, and puts a trigger into the list the
    // overlap scan walks. The next query inserts the queued bodies (see insertQueued).
    void enter(Body& body) {
        body.enabled = true;
        body.queueSlot = queued_.size();
        queued_.push_back(&body);
        if (isTrigger(&body.object)) {
            body.triggerSlot = triggers_.size();
            triggers_.push_back(&body);
        }
    }

    void leave(Body& body) {
        body.enabled = false;
        if (body.inTree) {
            body.inTree = false;
            world_.removeCollisionObject(&body.object);
            ++treeChanges_;
        } else if (body.queueSlot + 1 == queued_.size()) {
            queued_.pop_back();  // switched on and off between queries
        } else {
            queued_[body.queueSlot] = nullptr;
        }
        if (isTrigger(&body.object)) {
            // Order in the list does not matter: the overlap scan sorts its pairs.
            Body* last = triggers_.back();
            triggers_[body.triggerSlot] = last;
            last->triggerSlot = body.triggerSlot;
            triggers_.pop_back();
        }
    }

    // Bullet's tree inserts a leaf next to the nearest one, so bodies inserted in the
    // order they lie in (a scene's rows of objects) build chains as deep as the row, and
    // each insert walks its chain: loading a big scene was quadratic. Bodies waiting to
    // go in are inserted spread out instead, in bit-reversed order of their queue
    // places, which keeps the tree shallow while it grows. Each body's AABB is computed
    // from its pose at insertion.
    void insertQueued() {
        if (queued_.empty()) return;
        const size_t count = queued_.size();
        int bits = 0;
        while ((size_t{1} << bits) < count) ++bits;
        for (size_t i = 0; i < (size_t{1} << bits); ++i) {
            size_t j = 0;
            for (int b = 0; b < bits; ++b)
                if (i & (size_t{1} << b)) j |= size_t{1} << (bits - 1 - b);
            if (j >= count || !queued_[j]) continue;
            queued_[j]->inTree = true;
            world_.addCollisionObject(&queued_[j]->object);
            ++treeChanges_;
        }
        queued_.clear();
    }

    // Bullet's tree only ever inserts greedily, so with many bodies moving it can grow
    // deep and slow every query down. Before each overlap scan a share of the leaves is
    // re-inserted (one for every kRebalanceShare leaves added, removed or moved since
    // the last scan, at least one), at a cost proportional to the changes.
    void keepTreeBalanced() {
        btDbvt& tree = broadphase_.m_sets[0];
        const unsigned moved = broadphase_.m_updates_done - updatesSeen_;  // wraps harmlessly
        updatesSeen_ = broadphase_.m_updates_done;
        const long long changes = static_cast<long long>(treeChanges_) + moved;
        const int passes =
            static_cast<int>(std::clamp<long long>(changes / kRebalanceShare, 1, std::max(tree.m_leaves, 1)));
        tree.optimizeIncremental(passes);
        treeChanges_ = 0;
    }

    Body& find(const char* where, BodyId id) {
        if (id >= bodies_.size() || !bodies_[id]) noSuchBody(where, id);
        return *bodies_[id];
    }

    void syncTransform(Body& body) {
        body.object.setWorldTransform(shapeTransform(body.shape, body.pose));
        if (body.inTree) world_.updateSingleAabb(&body.object);
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btNullPairCache pairCache_;  // queries walk the broadphase tree; nothing keeps pairs
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<std::unique_ptr<Body>> bodies_ =
        std::vector<std::unique_ptr<Body>>(1);  // by id; 0 is kNoBody
    std::vector<Body*> triggers_;               // enabled triggers, any order
    std::vector<Body*> queued_;                 // enabled, not yet in the world; nulls left again
    int treeChanges_ = 0;                       // bodies added or removed since the last rebalance
    unsigned updatesSeen_ = 0;                  // broadphase_.m_updates_done at the last rebalance
};

}  // namespace

std::unique_ptr<PhysicsBackend> makeBulletPhysics() { return std::make_unique<BulletPhysics>(); }

}  // namespace eng
