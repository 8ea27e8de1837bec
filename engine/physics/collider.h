// Colliders: shapes on objects that take part in trigger contacts, ray casts and
// character moves. A collider follows its object's world pose (position, rotation,
// lossy scale); the shape is offset by `center` in the object's own frame.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/physics_backend.h"

namespace eng {

class Collider : public Component {
public:
    ~Collider() override;

    // Shape in world units before scaling. Editing after attach (shape, sizes or
    // isTrigger) takes effect at the next physics step or ray cast: the body is
    // rebuilt, and contacts it had are reported as entered again.
    ShapeKind shape = ShapeKind::Sphere;
    glm::vec3 center{0.0f};
    float radius = 0.5f;   // sphere, capsule
    glm::vec3 size{1.0f};  // box: full size
    float height = 2.0f;   // capsule: total height along the object's Y
    bool isTrigger = false;

    bool isCollider() const override { return true; }
    BodyId body() const { return body_; }
    ShapeDesc shapeDesc() const;
    // Rebuilds the backend body after a shape change.
    void rebuild();
    // True when the shape fields differ from the body's.
    bool shapeChanged() const;

protected:
    // After moving the body in the backend directly (a character move).
    void notePushedPosition(glm::vec3 position) { pushedPose_.position = position; }
    void onAttached() override;
    void onLiveChanged(bool live) override;
    void onDetached() override;

private:
    friend class World;
    BodyId body_ = kNoBody;
    bool registered_ = false;
    size_t slot_ = 0;  // index in the world's collider list while registered
    // In the world's list of colliders whose object moved since the last sync, at movedSlot_.
    bool movedQueued_ = false;
    size_t movedSlot_ = 0;
    ShapeDesc builtShape_;  // what body_ was made from
    bool builtTrigger_ = false;
    // What the backend was last told, so that colliders that did not move cost no
    // backend update; invalid whenever the collider talked to the backend itself.
    Pose pushedPose_;
    bool pushedEnabled_ = false;
    bool pushedValid_ = false;
};

// A capsule that moves its object by a displacement with collision and sliding.
// Other colliders see it as a solid capsule (triggers report it).
class CharacterController : public Collider {
public:
    CharacterController();
    // Moves by `displacement` (world units, world space) against solid colliders where
    // they are now, sliding along them; the object's world position is updated.
    // Switched off or on an inactive object, it moves without collision.
    void move(glm::vec3 displacement);
};

}  // namespace eng
