// Collision world seen by the engine: shapes with poses, trigger overlaps, ray casts
// and a swept character move. No dynamics: bodies move only when told to.
//
// Space: world units, left-handed Y-up (see engine/core/transform_math.h). Rotations are
// unit quaternions. Bodies are identified by ids handed out by createBody, counting up
// from 1 (callers keep tables by id); an id is never reused by the same backend.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/shapes.h"

namespace eng {

struct RayHit {
    BodyId body = kNoBody;
    glm::vec3 point{0.0f};
    float distance = 0.0f;  // from the ray origin, world units
};

class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;

    // A body starts enabled unless `enabled` is false (then it joins the collision
    // world only when enabled, which saves building it into the broadphase twice).
    // Triggers report overlaps and never block a character move.
    virtual BodyId createBody(const ShapeDesc& shape, const Pose& pose, bool isTrigger,
                              bool enabled = true) = 0;
    virtual void destroyBody(BodyId id) = 0;
    virtual void setPose(BodyId id, const Pose& pose) = 0;
    // A disabled body takes part in nothing (no overlaps, no ray hits, no blocking).
    virtual void setEnabled(BodyId id, bool enabled) = 0;

    // Every pair of enabled bodies whose shapes overlap now and of which at least one
    // is a trigger; each pair once, first < second, sorted ascending. `pairs` is
    // replaced; its storage is reused, so a caller that keeps it allocates nothing.
    virtual void collectTriggerOverlaps(std::vector<std::pair<BodyId, BodyId>>& pairs) = 0;
    // The same in a new vector.
    std::vector<std::pair<BodyId, BodyId>> triggerOverlaps() {
        std::vector<std::pair<BodyId, BodyId>> pairs;
        collectTriggerOverlaps(pairs);
        return pairs;
    }

    // The nearest enabled body hit by the ray within maxDistance; `direction` need not
    // be normalised (zero length finds nothing). Triggers are hit only when hitTriggers.
    virtual std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                          bool hitTriggers, BodyId ignore = kNoBody) = 0;

    // Sweeps body `id` by `displacement` against enabled non-trigger bodies (other
    // than itself), sliding along what it hits; sets the body's new pose and returns
    // its new position.
    virtual glm::vec3 moveCharacter(BodyId id, glm::vec3 displacement) = 0;
};

// No collisions at all: no overlaps, rays miss, characters move freely.
std::unique_ptr<PhysicsBackend> makeNullPhysics();

}  // namespace eng
