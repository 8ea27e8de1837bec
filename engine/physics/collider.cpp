#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"

namespace eng {

Collider::~Collider() = default;

ShapeDesc Collider::shapeDesc() const {
    ShapeDesc d;
    d.kind = shape;
    d.center = center;
    d.radius = radius;
    d.halfExtents = size * 0.5f;
    d.height = height;
    return d;
}

bool Collider::shapeChanged() const {
    const ShapeDesc d = shapeDesc();
    const ShapeDesc& b = builtShape_;
    return registered_ &&
           (d.kind != b.kind || d.center != b.center || d.radius != b.radius ||
            d.halfExtents != b.halfExtents || d.height != b.height || isTrigger != builtTrigger_);
}

void Collider::onAttached() {
    GameObject& o = gameObject();
    builtShape_ = shapeDesc();
    builtTrigger_ = isTrigger;
    body_ = world().physics().createBody(builtShape_, Pose{o.position(), o.rotation(), o.lossyScale()},
                                         isTrigger);
    world().physics().setEnabled(body_, false);
    world().registerCollider(*this);
    registered_ = true;
    pushedValid_ = false;
}

void Collider::rebuild() {
    if (!registered_) return;
    world().unregisterCollider(*this);
    world().physics().destroyBody(body_);
    registered_ = false;
    onAttached();
    world().physics().setEnabled(body_, isActiveAndEnabled());
}

void Collider::onLiveChanged(bool live) {
    if (!registered_) return;
    world().physics().setEnabled(body_, live);
    pushedEnabled_ = live;
}

void Collider::onDetached() {
    if (!registered_) return;
    world().unregisterCollider(*this);
    world().physics().destroyBody(body_);
    registered_ = false;
}

CharacterController::CharacterController() {
    shape = ShapeKind::Capsule;
    radius = 0.5f;
    height = 2.0f;
}

void CharacterController::move(glm::vec3 displacement) {
    GameObject& o = gameObject();
    if (body() == kNoBody || !isActiveAndEnabled()) {
        o.setPosition(o.position() + displacement);
        return;
    }
    // Sweep against the world as it is now (objects moved or colliders edited since
    // the last physics step included), like a ray cast.
    world().syncPhysics();
    o.setPosition(world().physics().moveCharacter(body(), displacement));
    notePushedPosition(o.position());
}

}  // namespace eng
