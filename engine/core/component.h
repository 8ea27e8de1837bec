// Components: the parts an object is built from. Engine components (colliders,
// widgets, audio sources...) derive from Component; the game's behaviours derive
// from Behaviour (engine/core/behaviour.h).
#pragma once

#include <cstddef>
#include <new>
#include <string>

#include "engine/core/component_pool.h"
#include "engine/core/object_ref.h"

namespace eng {

class GameObject;
class World;
struct ClassInfo;
template <class T>
class ClassBuilder;  // engine/core/class_builder.h: how a class declares its fields

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Components of every class come from the component pool (engine/core/component_pool.h);
    // a class aligned beyond 16 bytes comes from the heap as usual.
    static void* operator new(std::size_t size) { return ComponentPool::allocate(size); }
    static void operator delete(void* memory, std::size_t size) { ComponentPool::release(memory, size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* memory, std::size_t size, std::align_val_t alignment) {
        ::operator delete(memory, alignment);
    }

    GameObject& gameObject() const { return *owner_; }
    World& world() const { return *world_; }
    // The registered class of this component (never null once attached).
    const ClassInfo& classInfo() const { return *classInfo_; }
    const std::string& className() const;
    // The registered name of this component's field stored at `member` (pass the
    // address of one of its own members), or "?" when that member is not registered.
    std::string fieldNameOf(const void* member) const;

    bool enabled() const { return enabled_; }
    // Switching a behaviour on an active object calls its onEnable / onDisable.
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // What the component last heard through its live callbacks (onEnable / onDisable,
    // onLiveChanged): the engine's services read it where isActiveAndEnabled() would
    // read the object too.
    bool isLive() const { return live_; }

    virtual bool isBehaviour() const { return false; }
    virtual bool isCollider() const { return false; }

protected:
    // Hooks for engine components; behaviours use the callbacks of Behaviour.
    // Called once the component is on its object and its fields are set (scene
    // load) or right after addComponent (code).
    virtual void onAttached() {}
    // Called when isActiveAndEnabled() changes.
    virtual void onLiveChanged(bool live) {}
    // Called once before the object is freed.
    virtual void onDetached() {}
    // Engine components that advance by themselves (animation, audio, paths) return
    // true; they are then ticked once per frame after the frame's sequences.
    virtual bool wantsEngineTick() const { return false; }
    // gameDt is scaled by the time scale, realDt is not; seconds.
    virtual void engineTick(float gameDt, float realDt) {}

private:
    friend class World;
    friend class GameObject;
    template <class T>
    friend T* componentAs(Component* component);
    GameObject* owner_ = nullptr;
    World* world_ = nullptr;  // the owner's, kept here so that world() reads no other object
    const ClassInfo* classInfo_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;      // last isActiveAndEnabled() reported through onLiveChanged
    bool attached_ = false;  // onAttached has run
};

}  // namespace eng

namespace eng {
template <class T>
CompRef<T>::CompRef(T* component)
    : object_(component ? &static_cast<Component*>(component)->gameObject() : nullptr), ptr_(component) {}
}  // namespace eng
