// Colliders: shapes on objects that take part in trigger contacts, ray casts and
// character moves. A collider follows its object's world pose (position, rotation,
// lossy scale); the shape is offset by `center` in the object's own frame.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/physics/shapes.h"

namespace eng {

class Collider;

// Called by a shape field of `collider` each time it is set.
void noteShapeEdit(Collider& collider);

// One of a collider's shape fields: reads as a plain T, and setting it tells the
// collider, so that a physics step looks only at the colliders whose shape was set
// since the one before. Parts cannot be set on their own (`size.x = 2` does not
// compile); set the whole value.
template <class T>
class ShapeField {
public:
    ShapeField(Collider& owner, T value) : owner_(owner), value_(value) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(const T& value) {
        value_ = value;
        noteShapeEdit(owner_);
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    Collider& owner_;
    T value_;
};

class Collider : public Component {
    // What a physics step reads for every collider whose object moved, kept together
    // right after the component's own flags (one or two cache lines per collider).
    friend class PhysicsWorld;
    friend void noteShapeEdit(Collider& collider);
    BodyId body_ = kNoBody;
    bool registered_ = false;
    // What the backend was last told, so that colliders that did not move cost no
    // backend update; invalid whenever the collider talked to the backend itself.
    bool pushedEnabled_ = false;
    bool pushedValid_ = false;
    // The object has behaviours (contacts are delivered to its live ones); kept by
    // PhysicsWorld::linkColliders.
    bool hasBehaviours_ = false;
    Pose pushedPose_;
    Collider* nextOnObject_ = nullptr;  // the object's next registered collider, in component order

public:
    ~Collider() override;

    // Shape in world units before scaling. Setting one after attach (shape, sizes or
    // isTrigger) takes effect at the next physics step or ray cast: the body is
    // rebuilt, and contacts it had are reported as entered again (a value set back to
    // what the body was built from changes nothing).
    ShapeField<ShapeKind> shape{*this, ShapeKind::Sphere};
    ShapeField<glm::vec3> center{*this, glm::vec3(0.0f)};
    ShapeField<float> radius{*this, 0.5f};               // sphere, capsule
    ShapeField<glm::vec3> size{*this, glm::vec3(1.0f)};  // box: full size
    ShapeField<float> height{*this, 2.0f};               // capsule: total height along the object's Y
    ShapeField<bool> isTrigger{*this, false};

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
    size_t slot_ = 0;  // index in the physics world's collider list while registered
    // In the physics world's list of colliders whose shape was set since the last step, at editSlot_.
    bool editQueued_ = false;
    size_t editSlot_ = 0;
    ShapeDesc builtShape_;  // what body_ was made from
    bool builtTrigger_ = false;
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
