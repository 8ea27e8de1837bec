/*
 * Implements the scene tree's objects: their parent and child links, local and world pose, active
 * state and components. Only the local pose is stored as truth; setters turn world values into
 * local ones through the parent, then mark the cached world values stale with invalidate(). The
 * const readers rebuild a stale cache on demand, asking the parent first, so a read can write to
 * this object and its ancestors. Changes of activity, parent, components or listened-to movement
 * are passed to the world through internals(), after the object's own fields are updated.
 */
#include "engine/core/game_object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/transform_math.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace eng {

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}
GameObject::~GameObject() = default;

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    internals(*world_).activeChanged(*this);
}

// The caller supplies the parent's state, and each object hands its own result down, so an active
// child below an inactive parent ends up inactive while its activeSelf_ is untouched.
void GameObject::refreshActive(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (GameObject* c : children_) c->refreshActive(activeInHierarchy_);
}

// The mark goes on the root, so setting it through any child covers the whole tree.
void GameObject::setSurvivesSceneLoad(bool survives) { root().survives_ = survives; }

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (GameObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Walks one name per slash: "a/b" finds child "a", then "b" below it. Only the first child of a
// given name is followed, with no second try through a later namesake. An empty path, or the end
// of "a/", looks for a child whose name is empty.
GameObject* GameObject::findPath(const std::string& path) const {
    const GameObject* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        at = at->findChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose must be read before the links change, because both getters go through
    // parent_.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // The old ancestors give up this subtree's listener count while parent_ still points at them;
    // the new ones gain it after the switch.
    for (GameObject* p = parent_; p; p = p->parent_) p->moveListenersBelow_ -= moveListenersBelow_;
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    for (GameObject* p = parent_; p; p = p->parent_) p->moveListenersBelow_ += moveListenersBelow_;
    invalidate(kAllDirty);
    // Position and rotation are converted to the new parent's space; local scale stays as it was,
    // so the world size can change.
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
    }
    internals(*world_).activeChanged(*this);
}

// The key joins the kind of value and the path, so a bad value set every frame warns once per
// object path.
bool GameObject::finiteOrWarn(bool finite, const char* what) {
    if (!finite)
        world_->log().warnOnce(std::string("non-finite|") + what + "|" + path(),
                               "\"" + path() + "\": a " + what +
                                   " that is not finite (NaN or infinity) was ignored; the object keeps its "
                                   "last one");
    return finite;
}

void GameObject::setLocalRotation(glm::quat q) {
    // Normalizing first turns an all-zero quaternion into identity, while a NaN survives it and is
    // caught by the check.
    q = glm::normalize(q);
    if (!finiteOrWarn(isFinite(q), "rotation")) return;
    localRotation_ = q;
    invalidate(kTurnedMask);
}
glm::vec3 GameObject::localEulerAngles() const { return quatToEuler(localRotation_); }
void GameObject::setLocalEulerAngles(glm::vec3 degrees) {
    const glm::quat q = eulerToQuat(degrees);
    if (!finiteOrWarn(isFinite(q), "rotation")) return;
    localRotation_ = q;
    invalidate(kTurnedMask);
}

void GameObject::invalidate(uint8_t mask) {
    // Already stale values need no second marking, but listeners in the subtree must still be
    // listed for this move, so a nonzero count forces the walk.
    if ((dirty_ & mask) == mask && moveListenersBelow_ == 0) return;
    dirty_ |= mask;
    if (moveListeners_ != 0) internals(*world_).listMoved(*this);
    for (GameObject* c : children_) c->invalidate(mask);
}

const glm::mat4& GameObject::worldMatrix() const {
    if (dirty_ & kMatrixDirty) {
        // Scale applies first, then rotation, then translation.
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                                glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        worldMatrix_ = parent_ ? parent_->worldMatrix() * local : local;
        dirty_ &= static_cast<uint8_t>(~kMatrixDirty);
    }
    return worldMatrix_;
}

const glm::mat4& GameObject::worldInverse() const {
    if (dirty_ & kInverseDirty) {
        worldInverse_ = glm::inverse(worldMatrix());
        dirty_ &= static_cast<uint8_t>(~kInverseDirty);
    }
    return worldInverse_;
}

glm::mat4 GameObject::localToWorld() const { return worldMatrix(); }

glm::vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    return glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition_, 1.0f));
}

void GameObject::setPosition(glm::vec3 p) {
    // A parent with zero scale on an axis has no inverse; the division by a zero determinant gives
    // non-finite numbers, which the check below refuses.
    if (parent_) p = glm::vec3(parent_->worldInverse() * glm::vec4(p, 1.0f));
    if (!finiteOrWarn(isFinite(p), "position")) return;
    localPosition_ = p;
    invalidate(kMovedMask);
}

glm::quat GameObject::rotation() const {
    if (!parent_) return localRotation_;
    if (dirty_ & kRotationDirty) {
        worldRotation_ = parent_->rotation() * localRotation_;
        dirty_ &= static_cast<uint8_t>(~kRotationDirty);
    }
    return worldRotation_;
}

void GameObject::setRotation(glm::quat q) {
    q = glm::normalize(q);
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // target.
    if (parent_) q = glm::normalize(glm::inverse(parent_->rotation()) * q);
    if (!finiteOrWarn(isFinite(q), "rotation")) return;
    localRotation_ = q;
    invalidate(kTurnedMask);
}

glm::vec3 GameObject::eulerAngles() const { return quatToEuler(rotation()); }
void GameObject::setEulerAngles(glm::vec3 degrees) { setRotation(eulerToQuat(degrees)); }

glm::vec3 GameObject::lossyScale() const {
    if (!parent_) return localScale_;
    if (dirty_ & kScaleDirty) {
        // A per-axis product that ignores rotation: a child turned 90 degrees about Z under a
        // parent scaled (2, 1, 1) reports (2, 1, 1), though its Y axis is the stretched one.
        worldScale_ = parent_->lossyScale() * localScale_;
        dirty_ &= static_cast<uint8_t>(~kScaleDirty);
    }
    return worldScale_;
}

glm::vec3 GameObject::forward() const { return glm::normalize(rotation() * kWorldForward); }
glm::vec3 GameObject::right() const { return glm::normalize(rotation() * kWorldRight); }
glm::vec3 GameObject::up() const { return glm::normalize(rotation() * kWorldUp); }

void GameObject::rotate(glm::vec3 eulerDegrees, Space space) {
    const glm::quat delta = eulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(localRotation_ * delta);
    } else {
        setRotation(delta * rotation());
    }
}

void GameObject::translate(glm::vec3 offset, Space space) {
    const glm::vec3 worldOffset = space == Space::Self ? rotation() * offset : offset;
    setPosition(position() + worldOffset);
}

void GameObject::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 from = position();
    glm::vec3 f = target - from;
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(worldUp, f);  // left-handed: right = up x forward
    // Looking along worldUp leaves no sideways direction. With up and f both (0, 1, 0), this gives
    // r = (-1, 0, 0) and then u = (0, 0, 1). If f lies along Z as well, the X axis is used.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where X, Y, Z go
    setRotation(glm::quat_cast(m));
}

Component* GameObject::getComponent(const std::string& className) const {
    // The class name must match exactly, so a derived class is not found by its base's name.
    for (const auto& c : components_)
        if (c->className() == className) return c.get();
    return nullptr;
}

Component* GameObject::addComponent(const std::string& className) {
    const ClassInfo* info = Registry::global().find(className);
    return info ? addComponent(*info) : nullptr;
}

Component* GameObject::addComponent(const ClassInfo& info) {
    std::unique_ptr<Component> c = info.create();
    // These links are set before attachComponent() so that the world receives a component whose
    // owner and class can be read. Only the address of info is kept, so it must outlive the
    // component.
    c->owner_ = this;
    c->world_ = world_;
    c->classInfo_ = &info;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    internals(*world_).attachComponent(*raw);
    return raw;
}

float distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

// --- refs and components -------------------------------------------------------

ObjectRef::ObjectRef(GameObject* object) {
    if (object) {
        world_ = &object->world();
        id_ = object->id();
    }
}

GameObject* ObjectRef::get() const { return world_ ? world_->objectAt(id_) : nullptr; }

const std::string& Component::className() const { return classInfo_->name; }

std::string Component::fieldNameOf(const void* member) const {
    const FieldInfo* field = classInfo_ ? classInfo_->fieldAt(*this, member) : nullptr;
    return field ? field->name : "?";
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    internals(world()).componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

}  // namespace eng
