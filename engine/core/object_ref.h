// Handles to scene objects and their components that stay safe when the object is
// destroyed: a handle holds the object's slot index and generation, and reads as
// empty once that slot has been freed (at the end of the frame that destroyed it).
#pragma once

#include <cstdint>
#include <limits>

namespace eng {

class World;
class GameObject;

struct ObjectId {
    uint32_t index = std::numeric_limits<uint32_t>::max();
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class ObjectRef {
public:
    ObjectRef() = default;
    // Null or a live object.
    ObjectRef(GameObject* object);  // NOLINT(google-explicit-constructor): refs convert freely

    // The object, or nullptr when the ref is empty or its object has been freed.
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return world_ == other.world_ && id_ == other.id_; }

    ObjectId id() const { return id_; }

private:
    World* world_ = nullptr;
    ObjectId id_;
};

// A component of type T on some object. Components live exactly as long as their
// object, so the object's handle guards the pointer.
template <class T>
class CompRef {
public:
    CompRef() = default;
    CompRef(T* component);  // NOLINT(google-explicit-constructor)

    T* get() const { return object_.get() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectRef object() const { return object_; }

private:
    ObjectRef object_;
    T* ptr_ = nullptr;
};

}  // namespace eng
