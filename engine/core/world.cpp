// World: objects, activation, services and messages. The frame phases live in
// world_frame.cpp, sequences and delayed calls in world_sequences.cpp, scene
// switching in engine/scene/world_scenes.cpp.
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/registry.h"

namespace eng {

// Makes objects in reusable slots, decides when their components attach, wake and go live, and
// delivers operations by name. Components on an object marked deferWake_ wait until wakeObjects
// clears the mark. Changes to activity or enabled flags end in refreshLive, which compares the
// wanted state with live_ and runs callbacks only on a difference. Destruction here only marks and
// queues; freeDestroyed does the freeing.
World::World(WorldServices services) : random_(services.seed), scenes_(services.scenes) {
    // A type given twice keeps the later one.
    for (size_t i = 0; i < services.services.size(); ++i) {
        if (!services.services[i]) continue;
        bool replaced = false;
        // Looks only at later entries, so those already moved out are not read again. With A1, B,
        // A2, where A1 and A2 share a slot, A1 is skipped and B, then A2, are added.
        for (size_t j = i + 1; j < services.services.size() && !replaced; ++j)
            replaced = services.services[j] && services.services[j]->slot() == services.services[i]->slot();
        if (!replaced) addService(std::move(services.services[i]));
    }
}

World::~World() {
    // Free everything with the usual callbacks so that components can let go of
    // backend resources and of the services.
    for (GameObject* root : roots()) destroy(root);
    // Loops until the queue is empty, so objects that a callback destroys on the way are freed as
    // well.
    freeDestroyed();
    for (auto& e : sequences_)
        if (e->handle) e->handle.destroy();
    services_.clear();
}

void World::addMoveListener(GameObject& object) {
    ++object.moveListeners_;
    // Starts at the object itself, so its own listeners count in moveListenersBelow_ too. One
    // listener on a grandchild adds 1 to the grandchild, its parent and the root.
    for (GameObject* o = &object; o; o = o->parent_) ++o->moveListenersBelow_;
}

void World::removeMoveListener(GameObject& object) {
    --object.moveListeners_;
    for (GameObject* o = &object; o; o = o->parent_) --o->moveListenersBelow_;
}

GameObject* World::allocate(std::string name, GameObject* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        // Takes the most recently freed slot. Its generation was raised on freeing, so the new id
        // differs from those handed out for earlier occupants.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object.reset(new GameObject(*this, ObjectId{index, slot.generation}, std::move(name)));
    GameObject* obj = slot.object.get();
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(obj);
    }
    obj->activeInHierarchy_ = obj->activeSelf_ && (!parent || parent->activeInHierarchy_);
    creationOrder_.push_back(obj);
    return obj;
}

GameObject* World::createObject(std::string name, GameObject* parent) {
    GameObject* obj = allocate(std::move(name), parent);
    return obj;
}

GameObject* World::createObjectDeferred(std::string name, GameObject* parent) {
    GameObject* obj = allocate(std::move(name), parent);
    obj->deferWake_ = true;
    return obj;
}

void World::wakeObjects(const std::vector<GameObject*>& created) {
    // Active in hierarchy may have changed while flags were edited without callbacks.
    // The tops of the new trees set it for their subtrees: an object whose parent is
    // also new (still marked deferWake_) is reached from that parent.
    for (GameObject* obj : created)
        if (!obj->parent_ || !obj->parent_->deferWake_)
            obj->refreshActive(!obj->parent_ || obj->parent_->activeInHierarchy_);
    // Cleared on every object before any component attaches: the loop above needs the marks to
    // find the tree tops, and attachComponent returns early while one is set.
    for (GameObject* obj : created) obj->deferWake_ = false;
    for (GameObject* obj : created) {
        // A copy, because a callback may add components and so reallocate components_ during the
        // walk.
        std::vector<Component*> comps;
        for (auto& c : obj->components_) comps.push_back(c.get());
        for (Component* c : comps) attachComponent(*c);
    }
}

void World::attachComponent(Component& c) {
    GameObject& obj = c.gameObject();
    if (obj.deferWake_) return;
    // Registration happens once per component; a repeated call only tries the wake and live steps
    // below.
    if (!c.attached_) {
        c.attached_ = true;
        c.onAttached();
        if (c.wantsEngineTick()) engineTicked_.push_back(&c);
        if (c.isBehaviour()) {
            ticks_.add(static_cast<Behaviour&>(c));
            services_.behaviourAttached(static_cast<Behaviour&>(c));
        }
    }
    // A behaviour on an inactive object stays asleep here; refreshLive(GameObject&) wakes it when
    // the object becomes active.
    if (c.isBehaviour() && obj.activeInHierarchy_) wakeBehaviour(static_cast<Behaviour&>(c));
    refreshLive(c);
}

void World::wakeBehaviour(Behaviour& b) {
    if (b.awoken_) return;
    // Set before the call, so an awake() that leads back here does not run twice.
    b.awoken_ = true;
    b.awake();
}

void World::refreshLive(Component& c) {
    GameObject& obj = c.gameObject();
    const bool live = c.attached_ && c.enabled_ && obj.activeInHierarchy_ && !obj.freeing_;
    if (live == c.live_) return;
    // Leaves live_ unchanged, so the refresh that follows the wake still sees a difference and
    // runs onEnable.
    if (live && c.isBehaviour() && !static_cast<Behaviour&>(c).awoken_) return;  // woken on activation
    // Stored before the callbacks, so a nested refresh compares against the new state and does not
    // repeat them.
    c.live_ = live;
    if (c.isBehaviour()) {
        auto& b = static_cast<Behaviour&>(c);
        refreshTick(b);
        if (live) {
            b.onEnable();
            // A behaviour switched on, off and on again before its start is queued once, and one
            // that has started is not queued again.
            if (!b.started_ && !b.startQueued_) {
                b.startQueued_ = true;
                pendingStart_.push_back(&b);
            }
        } else {
            b.onDisable();
        }
    } else {
        c.onLiveChanged(live);
    }
}

void World::refreshTick(Behaviour& b) {
    // Needs started_ as well as live_, so no tick comes before start() has been called.
    if (b.classInfo().tick) ticks_.setTicking(b, b.started_ && b.live_);
}

void World::refreshLive(GameObject& obj) {
    // The components as they are now (a callback may add more), on the shared list as
    // flipped_ is, by index.
    const size_t first = refreshing_.size();
    for (auto& c : obj.components_) refreshing_.push_back(c.get());
    const size_t end = refreshing_.size();
    for (size_t i = first; i < end; ++i) {
        Component* c = refreshing_[i];
        if (obj.activeInHierarchy_ && c->isBehaviour() && c->attached_)
            wakeBehaviour(static_cast<Behaviour&>(*c));
        refreshLive(*c);
    }
    // Drops only this call's entries. If it holds 0 to 2, a nested call begins at 3 and shrinks
    // the list back to 3 before returning, so this loop's indexes stay good.
    refreshing_.resize(first);
}

void World::componentEnabledChanged(Component& c) {
    if (c.gameObject().deferWake_) return;
    refreshLive(c);
}

void World::flipActive(GameObject& o, bool parentActive) {
    const bool now = o.activeSelf_ && parentActive;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        flipped_.push_back(&o);
    }
    // Descends even when this object did not flip. A child with activeSelf_ off stays inactive
    // whatever its parent does, and so is not listed.
    for (GameObject* ch : o.children_) flipActive(*ch, now);
}

void World::activeChanged(GameObject& root) {
    // Collect the subtree whose activeInHierarchy flips, then run callbacks in
    // creation (pre-)order.
    const size_t first = flipped_.size();
    flipActive(root, !root.parent_ || root.parent_->activeInHierarchy_);
    // On a deferred object only the flags change; its callbacks wait for wakeObjects.
    if (!root.deferWake_) {
        // By index: a callback that switches other objects adds to the list, and takes
        // its entries off again, before it returns.
        for (size_t i = first; i < flipped_.size(); ++i) {
            // Refers to the object, not the list entry, since a callback may grow flipped_ and
            // move its storage.
            GameObject& o = *flipped_[i];
            if (!o.activeInHierarchy_) cancelSequencesOf(o);
            refreshLive(o);
        }
    }
    flipped_.resize(first);
}

void World::destroy(GameObject* object) {
    if (!object || object->pendingDestroy_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        // Marks the whole subtree, so destroying a descendant later returns early. If the child
        // was queued first and then its parent, both are queued and freeDestroyed drops the
        // child's entry.
        o.pendingDestroy_ = true;
        for (GameObject* ch : o.children_) mark(*ch);
    };
    mark(*object);
    destroyQueue_.push_back(object);
}

GameObject* World::find(const std::string& name) const {
    // Entries can be null between freeing and compaction. An object waiting to be destroyed can
    // still be found while it is active.
    for (GameObject* o : creationOrder_)
        if (o && o->activeInHierarchy_ && o->name_ == name) return o;
    return nullptr;
}

std::vector<GameObject*> World::objects() const {
    std::vector<GameObject*> out;
    for (GameObject* o : creationOrder_)
        if (o) out.push_back(o);
    return out;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (GameObject* o : creationOrder_)
        if (o && !o->parent_) out.push_back(o);
    return out;
}

GameObject* World::objectAt(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    // An id with index 3 and generation 1 stops matching once that object is freed, because the
    // slot then has generation 2, even if a new object occupies it.
    if (!s.object || s.generation != id.generation) return nullptr;
    return s.object.get();
}

int World::sendMessage(GameObject& object, const std::string& operation) {
    return sendMessage(object, operation, {});
}

int World::sendMessage(const std::string& objectName, const std::string& operation) {
    return sendMessage(objectName, operation, {});
}

int World::sendMessage(GameObject& object, const std::string& operation, const std::vector<Value>& args) {
    if (!object.activeInHierarchy_) return 0;
    // Gathered before any call, since an operation may change the object's component list.
    std::vector<Component*> receivers;
    for (auto& c : object.components_)
        if (c->isBehaviour() && c->classInfo().op(operation)) receivers.push_back(c.get());
    int count = 0;
    for (Component* c : receivers) {
        std::string error;
        // A failing receiver is logged and left out of the count; the remaining ones are still
        // called.
        if (callOperation(*c, operation, args, error)) {
            ++count;
        } else {
            log_.warn("message \"" + operation + "\" to \"" + object.name() + "\": " + error);
        }
    }
    return count;
}

int World::sendMessage(const std::string& objectName, const std::string& operation,
                       const std::vector<Value>& args) {
    GameObject* obj = find(objectName);
    if (!obj) {
        log_.warnOnce("message|" + objectName + "|" + operation,
                      "no active object named \"" + objectName + "\" to receive \"" + operation + "\"");
        return 0;
    }
    return sendMessage(*obj, operation, args);
}

bool World::callOperation(Component& component, const std::string& operation, const std::vector<Value>& args,
                          std::string& error) {
    const OpInfo* op = component.classInfo().op(operation);
    if (!op) {
        error = "class " + component.className() + " has no public operation '" + operation + "'";
        return false;
    }
    try {
        op->call(component, args);
    } catch (const FieldError& e) {
        error = component.className() + "." + operation + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace eng
