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
    // listens to its moves: from then on, until the listener is removed, every change of
    // its world transform (its own, or an ancestor's) puts it on the world's list of
    // moved objects, which the service reads when it brings its copies up to date.
    // Listeners are counted, so one object may have several.
    void addMoveListener(GameObject& object) { world_.addMoveListener(object); }
    void removeMoveListener(GameObject& object) { world_.removeMoveListener(object); }
    // The moved objects, each once, in the order they first moved since the list was
    // last cleared; entries may be null (objects freed meanwhile). A move costs a flag
    // test and, the first time, an append: no call reaches a service.
    const std::vector<GameObject*>& movedObjects() const { return world_.moved_; }
    // Lists `object` as if it had moved (a service's own reason to look at it again).
    void listMoved(GameObject& object) { world_.listMoved(object); }
    // Empties the list once the services that keep copies of poses have read it (one
    // does now: physics).
    void clearMoved() { world_.clearMoved(); }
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
