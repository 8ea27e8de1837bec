// The parts of World that only the engine's own pieces call: behaviours starting
// their sequences, objects reporting activation, services listening to
// objects' moves, the scene loader building objects before waking them. Engine sources (and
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
    // A service keeping something of `object` that must follow it (a collider's body)
    // listens to its moves: every change of its world transform from then on reaches
    // the services that hear of moves (Service::objectMoved), until the listener is
    // removed. Listeners are counted, so one object may have several.
    void addMoveListener(GameObject& object) { world_.addMoveListener(object); }
    void removeMoveListener(GameObject& object) { world_.removeMoveListener(object); }
    // Called when the world transform of `object` changed and it or a descendant has
    // move listeners.
    void objectMoved(GameObject& object) { world_.objectMoved(object); }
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

private:
    World& world_;
};

// The engine-only side of `world`.
inline WorldInternals internals(World& world) { return WorldInternals(world); }

}  // namespace eng
