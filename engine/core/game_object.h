// Scene objects: name, tag, active flag, place in the hierarchy, transform and
// components. Created and destroyed only through World.
//
// Transform: a local position, rotation and scale relative to the parent (world
// values for a root). Units and axes are those of engine/core/transform_math.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/finite.h"
#include "engine/core/object_ref.h"

namespace eng {

enum class Space { Self, World };

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return *world_; }
    ObjectId id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    // "Scene/Child/Grandchild" from the root down.
    std::string path() const;

    // Own flag, and own flag together with every ancestor's.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivating ends the timed sequences of every behaviour in the subtree.
    void setActive(bool active);

    // Destroy requested (for this object or an ancestor); the object stays usable
    // until it is freed at the end of the frame.
    bool isDestroyPending() const { return pendingDestroy_; }
    // Kept when another scene is loaded (roots only; a child survives with its root).
    bool survivesSceneLoad() const { return survives_; }
    void setSurvivesSceneLoad(bool survives);

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    GameObject& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    GameObject* child(int index) const;
    // Direct child by exact name, or nullptr.
    GameObject* findChild(const std::string& name) const;
    // Descendant by a slash path of names ("Panel/Text"), or nullptr.
    GameObject* findPath(const std::string& path) const;
    // Re-parents keeping the world pose when keepWorld; nullptr makes it a root.
    void setParent(GameObject* parent, bool keepWorld = true);

    // --- transform: local ---
    glm::vec3 localPosition() const { return localPosition_; }
    // Transform setters ignore values that are not finite (with one warning per object).
    void setLocalPosition(glm::vec3 p) {
        if (!finiteOrWarn(isFinite(p), "position")) return;
        localPosition_ = p;
        invalidate(kMovedMask);
    }
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(glm::quat q);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(glm::vec3 s) {
        if (!finiteOrWarn(isFinite(s), "scale")) return;
        localScale_ = s;
        invalidate(kScaledMask);
    }

    // --- transform: world ---
    // World values are kept from one query to the next and recomputed only after this
    // object's or an ancestor's transform or parent changed (the same arithmetic either
    // way, so cached and fresh values are equal to the bit).
    glm::vec3 position() const;
    void setPosition(glm::vec3 worldPosition);
    glm::quat rotation() const;
    void setRotation(glm::quat worldRotation);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;
    glm::mat4 localToWorld() const;
    // Asks the processor to fetch the memory the world pose is read from, for a loop
    // that reads the poses of many objects a few places ahead.
    void prefetchPose() const {
        __builtin_prefetch(&localPosition_);
        __builtin_prefetch(&worldRotation_);
        __builtin_prefetch(&worldScale_);
    }

    // Own axes in world space (unit length).
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Rotates by Euler angles in degrees about the own axes (Self) or the world axes.
    void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    // Moves by `offset`, taken in the own frame (Self) or in world space.
    void translate(glm::vec3 offset, Space space = Space::Self);
    // Turns so that forward points at `target` with up as close to `worldUp` as possible.
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});

    // --- components ---
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // First component of type T (or derived), or nullptr: what a dynamic_cast<T*> of
    // each component in turn gives, read from the classes' cast tables
    // (engine/core/component_cast.h).
    template <class T>
    T* getComponent() const;
    // getComponent for a class named by its query and cast (engine/core/component_cast.h):
    // the first component's part that `cast` finds, or nullptr.
    void* findComponentPart(uint32_t query, ComponentCastFn cast) const;
    // First component whose registered class is `className`, or nullptr.
    Component* getComponent(const std::string& className) const;
    // Adds a component of a registered class; onAttached / awake run at once.
    template <class T>
    T* addComponent();
    Component* addComponent(const std::string& className);
    Component* addComponent(const ClassInfo& info);

private:
    friend class World;
    template <class T>
    friend T* componentAs(Component* component);
    GameObject(World& world, ObjectId id, std::string name);
    void refreshActive(bool parentActive);
    // True when `finite`; else warns (once per object and `what`) that the value is ignored.
    bool finiteOrWarn(bool finite, const char* what);

    // Cached world values: a set bit means that value must be recomputed. A bit set on
    // an object is set on all its descendants too (a value is only computed from its
    // parent's computed value), so marking can stop at an object that has it already,
    // unless move listeners below it need to hear of the move.
    enum : uint8_t {
        kMatrixDirty = 1,
        kInverseDirty = 2,
        kRotationDirty = 4,
        kScaleDirty = 8,
        kMovedMask = kMatrixDirty | kInverseDirty,
        kTurnedMask = kMovedMask | kRotationDirty,
        kScaledMask = kMovedMask | kScaleDirty,
        kAllDirty = kTurnedMask | kScaleDirty,
    };
    void invalidate(uint8_t mask);
    const glm::mat4& worldMatrix() const;
    const glm::mat4& worldInverse() const;

    World* world_;
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool survives_ = false;
    bool deferWake_ = false;  // being built by the scene loader: no callbacks yet
    bool freeing_ = false;    // being freed at the end of the frame
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable uint8_t dirty_ = kAllDirty;
    // Move listeners on this object and its descendants (WorldInternals::addMoveListener):
    // while there are any, every change of the world transform is looked at, and an
    // object with listeners of its own goes on the world's list of moved objects.
    uint32_t moveListenersBelow_ = 0;
    uint32_t sequences_ = 0;  // timed sequences of its behaviours not yet ended
    uint32_t moveListeners_ = 0;
    // On the world's list of moved objects, at movedSlot_, while this is the list's
    // current round (World::movedRound_).
    uint64_t movedRound_ = 0;
    uint32_t movedSlot_ = 0;
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable glm::mat4 worldInverse_{1.0f};
    std::vector<std::unique_ptr<Component>> components_;
};

float distance(glm::vec3 a, glm::vec3 b);

}  // namespace eng

#include "engine/core/registry.h"

namespace eng {

// `component` as a T (its class or a base of it), or nullptr, as dynamic_cast<T*> gives.
// A component on no object, or on one being freed, is asked the cast itself.
template <class T>
T* componentAs(Component* component) {
    if (!component) return nullptr;
    if (!component->classInfo_ || component->owner_->freeing_) [[unlikely]]
        return dynamic_cast<T*>(component);
    using Class = std::remove_cv_t<T>;
    return static_cast<Class*>(component->classInfo_->casts.find(componentQuery<Class>(), component,
                                                                 &detail::castComponentTo<Class>));
}

// While an object is being freed its components may be part-destroyed, so the casts
// themselves are asked then, and nothing is learnt from them.
inline void* GameObject::findComponentPart(uint32_t query, ComponentCastFn cast) const {
    if (freeing_) [[unlikely]] {
        for (const auto& c : components_)
            if (void* part = cast(c.get())) return part;
        return nullptr;
    }
    for (const auto& c : components_)
        if (void* part = c->classInfo_->casts.find(query, c.get(), cast)) return part;
    return nullptr;
}

template <class T>
T* GameObject::getComponent() const {
    using Class = std::remove_cv_t<T>;
    return static_cast<Class*>(findComponentPart(componentQuery<Class>(), &detail::castComponentTo<Class>));
}

template <class T>
T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(Registry::global().classOf<T>().name));
}
}  // namespace eng
