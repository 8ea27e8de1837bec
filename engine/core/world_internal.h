// The parts of World that only the engine's own pieces call: behaviours starting
// their sequences, objects reporting activation, colliders joining the physics
// world, the scene loader building objects before waking them. Engine sources (and
// engine tests) include this header; game code never does, and World's public
// header does not offer these calls.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace eng {

class WorldInternals {
public:
    explicit WorldInternals(World& world) : world_(world) {}

    void startSequence(Behaviour& owner, Sequence sequence) {
        world_.startSequence(owner, std::move(sequence));
    }
    void stopSequences(Behaviour& owner) { world_.stopSequences(owner); }
    void invoke(Behaviour& owner, const std::string& operation, double delaySeconds) {
        world_.invoke(owner, operation, delaySeconds);
    }
    void registerCollider(Collider& collider) { world_.registerCollider(collider); }
    void unregisterCollider(Collider& collider) { world_.unregisterCollider(collider); }
    // Called when the world transform of `object` changed and it or a descendant has a
    // collider: its own colliders get their pose pushed at the next sync.
    void collidersMoved(GameObject& object) { world_.collidersMoved(object); }
    // Called when a shape field of a registered collider was set: the next sync checks it.
    void shapeEdited(Collider& collider) { world_.shapeEdited(collider); }
    // Applies a component's enable flag change.
    void componentEnabledChanged(Component& component) { world_.componentEnabledChanged(component); }
    // Called by GameObject::setActive and setParent.
    void activeChanged(GameObject& object) { world_.activeChanged(object); }
    // Runs awake / onAttached / onEnable for a component that joined a live object.
    void attachComponent(Component& component) { world_.attachComponent(component); }
    // Instantiating scenes: objects made by the loader, woken together afterwards.
    GameObject* createObjectDeferred(std::string name, GameObject* parent) {
        return world_.createObjectDeferred(std::move(name), parent);
    }
    void wakeObjects(const std::vector<GameObject*>& created) { world_.wakeObjects(created); }
    // Every live object in creation order, in place; entries may be null (freed
    // objects not yet squeezed out).
    const std::vector<GameObject*>& creationOrder() const { return world_.creationOrder_; }
    // Rebuilds colliders whose shape was edited and pushes the poses of the colliders
    // that moved since the last sync into the physics backend.
    void syncPhysics() { world_.syncPhysics(); }
    // The same before a query (see World::syncForQuery).
    void syncForQuery() { world_.syncForQuery(); }

private:
    World& world_;
};

// The engine-only side of `world`.
inline WorldInternals internals(World& world) { return WorldInternals(world); }

}  // namespace eng
