// World poses of the drawn objects after the last two frame ticks, so that a frame
// drawn between ticks can interpolate them. Filled by the window's main loop after
// each tick; read by the renderer. It only reads the world.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object_ref.h"

namespace eng {

class World;
class GameObject;

struct DrawPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::mat4 matrix() const;
};

class TransformHistory {
public:
    // Moves farther than this (world units) in one tick count as a teleport and are
    // not interpolated.
    static constexpr float kTeleportDistance = 8.0f;

    // Records the poses of every object with a Renderer or a Camera after a tick;
    // the previous record becomes the older one.
    void capture(const World& world);
    // Drops both records (after a scene switch the old poses mean nothing).
    void clear();

    // The pose `alpha` (0..1) of the way from the older record to the newer one; an
    // object only in the newer record (or not recorded at all) gets its pose now.
    DrawPose pose(const GameObject& object, float alpha) const;

private:
    // A record is indexed by the object's slot; a pose counts for the object of that
    // slot's generation only (0: none). The storage is kept from tick to tick.
    struct Entry {
        uint32_t generation = 0;
        DrawPose pose;
    };
    static const DrawPose* find(const std::vector<Entry>& record, ObjectId id);
    std::vector<Entry> older_, newer_;
};

DrawPose currentPose(const GameObject& object);

}  // namespace eng
