#include "engine/physics/collider.h"

#include "engine/core/finite.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/physics/physics_backend.h"
#include "engine/physics/physics_world.h"

namespace eng {

Collider::~Collider() = default;

ShapeDesc Collider::shapeDesc() const {
    // A size that is not finite (set by code; files and scripts refuse them) is built
    // as the default size, so the backend never sees one.
    const ShapeDesc defaults;
    ShapeDesc d;
    d.kind = shape;
    d.center = isFinite(center.get()) ? center.get() : defaults.center;
    d.radius = isFinite(radius.get()) ? radius.get() : defaults.radius;
    d.halfExtents = isFinite(size.get()) ? size.get() * 0.5f : defaults.halfExtents;
    d.height = isFinite(height.get()) ? height.get() : defaults.height;
    return d;
}

void noteShapeEdit(Collider& collider) {
    if (collider.registered_) physics(collider.world()).shapeEdited(collider);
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
    Pose pose{o.position(), o.rotation(), o.lossyScale()};
    // Made at the origin while the object's world pose is not finite; the body stays
    // off until it is (see PhysicsWorld::syncPhysics). Created switched off: it joins the
    // collision world once, when it goes live.
    if (!isFinite(pose.position) || !isFinite(pose.rotation) || !isFinite(pose.scale)) pose = Pose{};
    body_ = physics(world()).backend().createBody(builtShape_, pose, isTrigger, false);
    physics(world()).registerCollider(*this);
    pushedValid_ = false;
}

void Collider::rebuild() {
    if (!registered_) return;
    physics(world()).unregisterCollider(*this);
    physics(world()).backend().destroyBody(body_);
    onAttached();
    physics(world()).backend().setEnabled(body_, isActiveAndEnabled());
}

void Collider::onLiveChanged(bool live) {
    if (!registered_) return;
    physics(world()).backend().setEnabled(body_, live);
    pushedEnabled_ = live;
    physics(world()).collidersMoved(gameObject());  // the next sync checks its pose (it may be off for one)
}

void Collider::onDetached() {
    if (!registered_) return;
    physics(world()).unregisterCollider(*this);
    physics(world()).backend().destroyBody(body_);
}

CharacterController::CharacterController() {
    shape = ShapeKind::Capsule;
    radius = 0.5f;
    height = 2.0f;
}

void CharacterController::move(glm::vec3 displacement) {
    GameObject& o = gameObject();
    if (!isFinite(displacement) || !isFinite(o.position() + displacement)) {
        world().log().warnOnce("physics|move|" + o.path(),
                               "\"" + o.path() + "\": a character move that is not finite was ignored");
        return;
    }
    if (body() == kNoBody || !isActiveAndEnabled()) {
        o.setPosition(o.position() + displacement);
        return;
    }
    // Sweep against the world as it is now (objects moved or colliders edited since
    // the last physics step included), like a ray cast.
    physics(world()).syncForQuery();
    o.setPosition(physics(world()).backend().moveCharacter(body(), displacement));
    notePushedPosition(o.position());
}

}  // namespace eng
