// Collision world on Bullet's btCollisionWorld. Nothing is simulated: bodies are
// static collision objects that move only through setPose/moveCharacter, and every
// query (trigger overlaps, rays, character sweeps) is answered afresh.
//
// Trigger scans
//   Candidates come from our own grid (engine/physics/overlap_grid.h) over one array of
//   body positions and box sizes, not from Bullet's tree. Two spheres are tested in place,
//   exactly as Bullet's sphere-sphere test does; any other pair goes to Bullet's own
//   pair test, from each trigger of the pair. Bullet's objects and tree are brought up
//   to date only for rays and sweeps (and for the pairs Bullet tests), so bodies that
//   only move and touch triggers never touch Bullet's memory.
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
//   point is inside something, use a trigger. A ray finds its candidates in a grid of
//   the bodies kept as they move (engine/physics/ray_grid.h), not in Bullet's tree, so in
//   a crowd it reads the few bodies along it; it ends with the same body at the same
//   fraction as Bullet's own ray test, ties included.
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

#include "engine/backends/bullet/nearest_ray.h"
#include "engine/physics/body_table.h"
#include "engine/physics/overlap_grid.h"
#include "engine/physics/ray_grid.h"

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
constexpr float kCandidateMargin = 0.02f;  // world units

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

using Slot = uint32_t;  // index of a live body in BulletPhysics' arrays
constexpr Slot kNoSlot = ~Slot{0};

struct Body {
    BodyId id = kNoBody;
    ShapeDesc shape;
    bool inTree = false;   // in the collision world (an enabled body may still wait in the queue)
    size_t queueSlot = 0;  // index in BulletPhysics::queued_ while waiting
    std::unique_ptr<btConvexShape> collisionShape;
    btCollisionObject object;
};

// What setPose and the trigger scan read for a body, kept in one array by id, apart
// from Bullet's objects: a step walks this array instead of a thousand scattered ones.
struct Placement {
    BodyId id = kNoBody;
    glm::vec3 origin{0.0f};      // world position of the shape (the collision object's origin)
    float radius = 0.0f;         // sphere radius as built (spheres only)
    glm::vec3 extent{0.0f};      // half size of the shape's world box around `origin`
    glm::vec3 center{0.0f};      // the shape's offset, as in ShapeDesc
    uint32_t activeSlot = 0;     // index in BulletPhysics::active_ while enabled
    glm::vec3 builtScale{1.0f};  // scale the current collision shape was built for
    bool enabled = false;
    bool trigger = false;
    bool sphere = false;
    bool stale = false;  // the collision object's transform and tree box are behind `origin`
};

BodyId idOf(const btCollisionObject* object) {
    return static_cast<const Body*>(object->getUserPointer())->id;
}
bool isTrigger(const btCollisionObject* object) { return !object->hasContactResponse(); }
const btCollisionObject* objectOf(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

glm::vec3 shapeOrigin(glm::vec3 center, const Pose& pose) {
    return pose.position + pose.rotation * (center * pose.scale);
}

// Half size of the shape's world box (Bullet's own, margins included) when turned by
// `rotation`; every shape here is symmetric about its origin.
glm::vec3 extentOf(const btConvexShape& shape, glm::quat rotation) {
    btVector3 lo;
    btVector3 hi;
    shape.getAabb(btTransform(toBt(rotation), btVector3(0, 0, 0)), lo, hi);
    return glm::max(glm::abs(toGlm(lo)), glm::abs(toGlm(hi)));
}

// Two spheres touch exactly when Bullet's sphere-sphere test says so: the distance of
// their centres, in single precision and in this order, is at most the sum of radii.
bool spheresTouch(const Placement& a, const Placement& b) {
    const float dx = a.origin.x - b.origin.x;
    const float dy = a.origin.y - b.origin.y;
    const float dz = a.origin.z - b.origin.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    return !(length > a.radius + b.radius);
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
        const BodyId id = nextId_++;  // ids are handed out in order
        body->id = id;
        body->shape = shape;
        body->object.setUserPointer(body.get());
        if (isTrigger) {
            body->object.setCollisionFlags(body->object.getCollisionFlags() |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        Placement placement;
        placement.id = id;
        placement.center = shape.center;
        placement.trigger = isTrigger;
        placement.sphere = shape.kind == ShapeKind::Sphere;
        // Slots of destroyed bodies are reused, and the table of ids keeps only the span
        // of live ones, so loading scene after scene keeps nothing of the scenes gone.
        Slot s;
        if (freeSlots_.empty()) {
            s = static_cast<Slot>(bodies_.size());
            bodies_.push_back(std::move(body));
            placements_.push_back(placement);
            poses_.push_back(pose);
        } else {
            s = freeSlots_.back();
            freeSlots_.pop_back();
            bodies_[s] = std::move(body);
            placements_[s] = placement;
            poses_[s] = pose;
        }
        slotOf_.set(id, s);
        rebuildShape(s);
        if (enabled) enter(s);
        return id;
    }

    void destroyBody(BodyId id) override {
        const Slot s = find("destroyBody", id);
        if (placements_[s].enabled) leave(s);
        bodies_[s].reset();
        slotOf_.drop(id);
        freeSlots_.push_back(s);
        trimLists();
    }

    void setPose(BodyId id, const Pose& pose) override {
        const Slot s = find("setPose", id);
        validate("setPose", id, pose);
        poses_[s] = pose;
        Placement& p = placements_[s];
        if (!sameScale(pose.scale, p.builtScale)) {
            // Swap the shape while out of the world so the broadphase proxy is rebuilt.
            const bool enabled = p.enabled;
            if (enabled) leave(s);
            rebuildShape(s);
            if (enabled) enter(s);
            return;
        }
        place(s);
    }

    void setEnabled(BodyId id, bool enabled) override {
        const Slot s = find("setEnabled", id);
        if (placements_[s].enabled == enabled) return;
        if (enabled) {
            enter(s);
        } else {
            leave(s);
        }
    }

    void collectTriggerOverlaps(std::vector<std::pair<BodyId, BodyId>>& pairs) override {
        pairs.clear();
        std::vector<OverlapGrid::Item>& items = grid_.items();
        items.clear();
        for (Slot s : active_) {
            const Placement& p = placements_[s];
            // Every pair Bullet could find touching is a candidate.
            const glm::vec3 reach = candidateReach(p);
            items.push_back({p.origin - reach, p.origin + reach, s, p.trigger});
        }
        grid_.findPairs(candidates_);
        for (const auto& [i, j] : candidates_) {
            const Slot a = items[i].key;
            const Slot b = items[j].key;
            const Placement& pa = placements_[a];
            const Placement& pb = placements_[b];
            if (pa.sphere && pb.sphere) {
                if (spheresTouch(pa, pb)) pairs.emplace_back(std::min(pa.id, pb.id), std::max(pa.id, pb.id));
            } else {
                collectTouch(a, b, pairs);
            }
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

        updateTree();
        const btCollisionObject* ignored = nullptr;
        if (const Slot s = slotOf_.get(ignore); s != kNoSlot) ignored = &bodies_[s]->object;
        RayCallback callback(from, to, hitTriggers, ignored);
        if (!rayGridOn_) fileAllForRays();
        GridNearest hits(broadphase_, callback, range,
                         [this](uint32_t slot) { return &bodies_[slot]->object; });
        const btCollisionObject* nearest = nullptr;
        btScalar fraction = 1;
        if (rayGrid_.cast(origin, unit, range, hits)) {
            nearest = hits.nearest();
            fraction = hits.fraction();
        } else {
            nearestRay_.test(broadphase_, from, to, callback);
            nearest = callback.hasHit() ? callback.m_collisionObject : nullptr;
            fraction = callback.m_closestHitFraction;
        }
        if (!nearest) return std::nullopt;

        RayHit hit;
        hit.body = idOf(nearest);
        hit.distance = fraction * range;
        hit.point = origin + unit * hit.distance;
        return hit;
    }

    glm::vec3 moveCharacter(BodyId id, glm::vec3 displacement) override {
        const Slot s = find("moveCharacter", id);
        Body& body = *bodies_[s];
        if (!finite(displacement)) {
            throw std::invalid_argument("PhysicsBackend::moveCharacter: displacement for body " +
                                        std::to_string(id) + " is not finite");
        }
        Pose& pose = poses_[s];
        if (!placements_[s].enabled) {
            pose.position += displacement;  // blocks nothing, so nothing blocks it either
            place(s);
            return pose.position;
        }

        updateTree();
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

        pose.position += moved;
        place(s);
        flush(s);
        return pose.position;
    }

private:
    // The ray grid holds the bodies in the collision world, each in the box the trigger
    // scan gives it (around the shape with room for rounding), filed when its collision
    // object is brought up to date. It is filled at the first ray, so a world without
    // rays keeps none.
    void fileForRays(Slot s) {
        if (!rayGridOn_) return;
        const Placement& p = placements_[s];
        const glm::vec3 reach = candidateReach(p);
        rayGrid_.set(s, p.origin - reach, p.origin + reach);
    }

    void fileAllForRays() {
        rayGridOn_ = true;
        for (Slot s : active_)
            if (bodies_[s]->inTree) fileForRays(s);
    }

    // Half size of the box a body is a candidate in, for the trigger scan and for rays:
    // its shape's box grown by a margin well above rounding at these coordinates.
    static glm::vec3 candidateReach(const Placement& p) {
        const glm::vec3 o = glm::abs(p.origin);
        const float margin = kCandidateMargin + 1e-5f * std::max({o.x, o.y, o.z});
        return p.extent * (1.0f + 1e-5f) + margin;
    }

    // Builds the collision shape for the body's pose scale, with its transform.
    void rebuildShape(Slot s) {
        Body& body = *bodies_[s];
        Placement& p = placements_[s];
        const Pose& pose = poses_[s];
        body.collisionShape = buildShape(body.shape, pose.scale);
        body.object.setCollisionShape(body.collisionShape.get());
        p.builtScale = pose.scale;
        if (p.sphere) {
            p.radius = static_cast<const btSphereShape&>(*body.collisionShape).getRadius();
            p.extent = glm::vec3(p.radius);
        }
        place(s);
        flush(s);
    }

    // After the pose changed: the trigger scan sees the new origin at once, Bullet's
    // objects at the next flush.
    void place(Slot s) {
        Placement& p = placements_[s];
        p.origin = shapeOrigin(p.center, poses_[s]);
        if (!p.sphere) p.extent = extentOf(*bodies_[s]->collisionShape, poses_[s].rotation);
        if (!p.stale) {
            trimLists();
            p.stale = true;
            stale_.push_back(s);
        }
    }

    // Brings the body's collision object and its tree box up to its pose.
    void flush(Slot s) {
        Placement& p = placements_[s];
        if (!p.stale) return;
        p.stale = false;
        Body& body = *bodies_[s];
        body.object.setWorldTransform(btTransform(toBt(poses_[s].rotation), toBt(p.origin)));
        if (body.inTree) {
            world_.updateSingleAabb(&body.object);
            fileForRays(s);
        }
    }

    // Rays and sweeps walk Bullet's tree: bodies that moved since the last one are
    // brought up to date, queued bodies go in, and the tree is rebalanced for the change.
    void updateTree() {
        for (Slot s : stale_)
            if (bodies_[s]) flush(s);
        stale_.clear();
        insertQueued();
        keepTreeBalanced();
    }

    // Bullet's own test for a pair with a shape other than two spheres, asked the way a
    // per-trigger query asks it: from each trigger of the pair towards the other body.
    void collectTouch(Slot a, Slot b, std::vector<std::pair<BodyId, BodyId>>& pairs) {
        flush(a);
        flush(b);
        btCollisionObject& objectA = bodies_[a]->object;
        btCollisionObject& objectB = bodies_[b]->object;
        const size_t before = pairs.size();
        if (placements_[a].trigger) {
            TouchCallback callback(&objectA, pairs);
            world_.contactPairTest(&objectA, &objectB, callback);
        }
        if (placements_[b].trigger && pairs.size() == before) {
            TouchCallback callback(&objectB, pairs);
            world_.contactPairTest(&objectB, &objectA, callback);
        }
    }

    // Queues a body for the collision world and the trigger scan's list. The next ray
    // or sweep inserts the queued bodies into the tree (see insertQueued).
    void enter(Slot s) {
        Placement& p = placements_[s];
        Body& body = *bodies_[s];
        p.enabled = true;
        trimLists();
        body.queueSlot = queued_.size();
        queued_.push_back(&body);
        p.activeSlot = static_cast<uint32_t>(active_.size());
        active_.push_back(s);
    }

    void leave(Slot s) {
        Placement& p = placements_[s];
        Body& body = *bodies_[s];
        p.enabled = false;
        if (body.inTree) {
            body.inTree = false;
            world_.removeCollisionObject(&body.object);
            rayGrid_.remove(s);
            ++treeChanges_;
        } else if (body.queueSlot + 1 == queued_.size()) {
            queued_.pop_back();  // switched on and off between queries
        } else {
            queued_[body.queueSlot] = nullptr;
        }
        // Order in the list does not matter: the overlap scan sorts its pairs.
        const Slot last = active_.back();
        active_[p.activeSlot] = last;
        placements_[last].activeSlot = p.activeSlot;
        active_.pop_back();
    }

    // Bullet's tree inserts a leaf next to the nearest one, so bodies inserted in the
    // order they lie in (a scene's rows of objects) build chains as deep as the row, and
    // each insert walks its chain: loading a big scene was quadratic. Bodies waiting to
    // go in are inserted spread out instead, in bit-reversed order of their queue
    // places, which keeps the tree shallow while it grows. Each body's AABB is computed
    // from its pose at insertion. A large body goes to the broadphase's tree of fixed
    // bodies (see moveLargeToFixedSet).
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
            moveLargeToFixedSet(broadphase_, queued_[j]->object);
            fileForRays(slotOf_.get(queued_[j]->id));
        }
        queued_.clear();
    }

    // Bullet's tree only ever inserts greedily, so with many bodies moving it can grow
    // deep and slow every query down. When leaves were added, removed or moved since the
    // last rebalance, a share of them is re-inserted (one for every kRebalanceShare, at
    // least one), at a cost proportional to the changes.
    void keepTreeBalanced() {
        btDbvt& tree = broadphase_.m_sets[0];
        const unsigned moved = broadphase_.m_updates_done - updatesSeen_;  // wraps harmlessly
        updatesSeen_ = broadphase_.m_updates_done;
        const long long changes = static_cast<long long>(treeChanges_) + moved;
        treeChanges_ = 0;
        if (changes == 0) return;
        const int passes =
            static_cast<int>(std::clamp<long long>(changes / kRebalanceShare, 1, std::max(tree.m_leaves, 1)));
        tree.optimizeIncremental(passes);
    }

    Slot find(const char* where, BodyId id) const {
        const Slot s = slotOf_.get(id);
        if (s == kNoSlot) noSuchBody(where, id);
        return s;
    }

    // The queue and the stale list are emptied by the next ray or sweep; a scene with
    // none (a menu) would keep an entry for every body it ever switched on or moved.
    // Once they outgrow the live bodies, the entries left behind are let go.
    void trimLists() {
        const size_t live = bodies_.size() - freeSlots_.size();
        if (queued_.size() > 2 * live + 16) {
            size_t kept = 0;
            for (Body* body : queued_) {
                if (!body) continue;
                body->queueSlot = kept;
                queued_[kept++] = body;
            }
            queued_.resize(kept);
        }
        if (stale_.size() > 2 * live + 16) {
            // A slot handed to a new body can be listed twice; it is kept once.
            size_t kept = 0;
            for (Slot s : stale_) {
                if (!bodies_[s] || !placements_[s].stale) continue;
                placements_[s].stale = false;
                stale_[kept++] = s;
            }
            stale_.resize(kept);
            for (Slot s : stale_) placements_[s].stale = true;
        }
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btNullPairCache pairCache_;  // queries walk the broadphase tree; nothing keeps pairs
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    BodyId nextId_ = 1;                // 0 is kNoBody
    BodyTable<Slot> slotOf_{kNoSlot};  // by id
    // By slot; a destroyed body leaves a null body and its slot in freeSlots_.
    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<Placement> placements_;
    std::vector<Pose> poses_;
    std::vector<Slot> freeSlots_;
    std::vector<Slot> active_;   // enabled bodies, any order
    std::vector<Slot> stale_;    // bodies whose Placement::stale was set, any order
    std::vector<Body*> queued_;  // enabled, not yet in the world; nulls left again
    OverlapGrid grid_;
    std::vector<std::pair<uint32_t, uint32_t>> candidates_;
    NearestRay nearestRay_;  // for rays the grid gives up on
    RayGrid rayGrid_;        // by slot
    bool rayGridOn_ = false;
    int treeChanges_ = 0;       // bodies added or removed since the last rebalance
    unsigned updatesSeen_ = 0;  // broadphase_.m_updates_done at the last rebalance
};

}  // namespace

std::unique_ptr<PhysicsBackend> makeBulletPhysics() { return std::make_unique<BulletPhysics>(); }

}  // namespace eng
