// The physics world: collider bookkeeping, physics steps, trigger reports and ray casts.
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/finite.h"
#include "engine/core/world_internal.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_backend.h"

namespace eng {

PhysicsWorld::PhysicsWorld(std::unique_ptr<PhysicsBackend> backend)
    : Service(serviceSlot<PhysicsWorld>(),
              phaseHook(FramePhase::PhysicsStep) | kHearsBehaviours | kHearsScenes),
      backend_(backend ? std::move(backend) : makeNullPhysics()) {}

PhysicsWorld::PhysicsWorld() : PhysicsWorld(nullptr) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::runPhase(FramePhase phase) {
    if (phase == FramePhase::PhysicsStep) step();
}

PhysicsWorld::ObjectColliders& PhysicsWorld::entryOf(const GameObject& object) {
    const uint32_t index = object.id().index;
    if (index >= byObject_.size()) byObject_.resize(index + 1);
    return byObject_[index];
}

void PhysicsWorld::behaviourAttached(Behaviour& behaviour) {
    GameObject& object = behaviour.gameObject();
    const uint32_t index = object.id().index;
    // its colliders now have someone to tell of contacts
    if (index < byObject_.size() && byObject_[index].first) linkColliders(object);
}

void PhysicsWorld::sceneSwitched() {
    // Contacts of freed colliders are forgotten with them.
    contacts_.erase(
        std::remove_if(contacts_.begin(), contacts_.end(),
                       [&](const auto& p) { return !colliderOf(p.first) || !colliderOf(p.second); }),
        contacts_.end());
    // The list a frame's sync empties keeps the holes of freed colliders until it runs;
    // loads with no frame between them (a script's) would keep them all.
    size_t kept = 0;
    for (Collider* c : editedColliders_) {
        if (!c) continue;
        c->editSlot_ = kept;
        editedColliders_[kept++] = c;
    }
    editedColliders_.resize(kept);
}

void PhysicsWorld::registerCollider(Collider& c) {
    c.registered_ = true;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    colliderOfBody_.set(c.body_, &c);
    internals(world()).addMoveListener(c.gameObject());
    linkColliders(c.gameObject());
    collidersMoved(c.gameObject());  // its pose and switch are pushed at the next sync
}

void PhysicsWorld::linkColliders(GameObject& object) {
    ObjectColliders& entry = entryOf(object);
    Collider** next = &entry.first;
    bool behaviours = false;
    for (auto& component : object.components()) {
        behaviours = behaviours || component->isBehaviour();
        if (!component->isCollider()) continue;
        auto& c = static_cast<Collider&>(*component);
        if (!c.registered_) continue;
        *next = &c;
        next = &c.nextOnObject_;
    }
    *next = nullptr;
    for (Collider* c = entry.first; c; c = c->nextOnObject_) c->hasBehaviours_ = behaviours;
}

void PhysicsWorld::collidersMoved(GameObject& object) { internals(world()).listMoved(object); }

void PhysicsWorld::shapeEdited(Collider& c) {
    if (c.editQueued_) return;
    c.editQueued_ = true;
    c.editSlot_ = editedColliders_.size();
    editedColliders_.push_back(&c);
}

void PhysicsWorld::unregisterCollider(Collider& c) {
    // Leaves a hole, so that the others keep their order; holes are squeezed out once
    // they are half the list, which keeps tearing down N colliders linear.
    colliders_[c.slot_] = nullptr;
    ++colliderHoles_;
    colliderOfBody_.drop(c.body_);
    c.registered_ = false;
    GameObject& o = c.gameObject();
    internals(world()).removeMoveListener(o);
    linkColliders(o);
    if (c.editQueued_) {
        editedColliders_[c.editSlot_] = nullptr;
        c.editQueued_ = false;
    }
    if (colliderHoles_ * 2 > colliders_.size()) compactColliders();
}

void PhysicsWorld::compactColliders() {
    size_t kept = 0;
    for (Collider* c : colliders_) {
        if (!c) continue;
        c->slot_ = kept;
        colliders_[kept++] = c;
    }
    colliders_.resize(kept);
    colliderHoles_ = 0;
}

void PhysicsWorld::syncPhysics() {
    syncShapes();
    syncPoses();
}

void PhysicsWorld::syncForQuery() {
    // The shape scan reads every collider, so inside a frame it runs for the first query
    // only: with many casters (a hunter's ray each frame) it would cost casters x colliders.
    const bool inFrame = world().inFrame();
    const uint64_t frame = world().time().frameCount();
    if (!inFrame || shapesSyncedFrame_ != frame) {
        syncShapes();
        shapesSyncedFrame_ = inFrame ? frame : 0;
    }
    syncPoses();
}

void PhysicsWorld::syncShapes() {
    // Only colliders whose shape fields were set can differ from their bodies.
    if (editedColliders_.empty()) return;
    staleColliders_.clear();
    for (Collider* c : editedColliders_) {
        if (!c) continue;
        c->editQueued_ = false;
        if (c->shapeChanged()) staleColliders_.push_back(c);
    }
    editedColliders_.clear();
    // Rebuilt in registration order, whatever order the edits came in: a rebuild hands
    // out a new body id, and body ids order the contact reports. A rebuild re-registers
    // the collider, so the order is taken before the first one.
    std::sort(staleColliders_.begin(), staleColliders_.end(),
              [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
    for (size_t i = 0; i < staleColliders_.size(); ++i) staleColliders_[i]->rebuild();
}

void PhysicsWorld::syncPoses() {
    // Only the colliders of objects that moved, or that are new, can differ from what the
    // backend was told. Objects, their entries and colliders lie apart in memory: the
    // ones a few places ahead are fetched while these are pushed (of an object, the lines
    // its world pose is read from). An object on the list may have no collider left.
    WorldInternals kernel = internals(world());
    const std::vector<GameObject*>& moved = kernel.movedObjects();
    const size_t count = moved.size();
    const size_t known = byObject_.size();
    auto entryAt = [&](size_t i) -> ObjectColliders* {
        GameObject* o = moved[i];
        if (!o || o->id().index >= known) return nullptr;
        return &byObject_[o->id().index];
    };
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count && moved[i + kAhead]) moved[i + kAhead]->prefetchPose();
        // Then, once the object is in, its entry here, and once that is, its first collider.
        if (i + kAhead / 2 < count)
            if (ObjectColliders* ahead = entryAt(i + kAhead / 2)) __builtin_prefetch(ahead);
        if (i + kAhead / 4 < count)
            if (ObjectColliders* ahead = entryAt(i + kAhead / 4)) __builtin_prefetch(ahead->first);
        ObjectColliders* entry = entryAt(i);
        if (!entry || !entry->first) continue;
        GameObject* o = moved[i];
        const Pose pose{o->position(), o->rotation(), o->lossyScale()};
        // Finite parts can still make a world pose that is not (3e38 times a scale of 10);
        // the body is then switched off where it was until the pose is finite again.
        const bool finite = isFinite(pose.position) && isFinite(pose.rotation) && isFinite(pose.scale);
        if (!finite)
            world().log().warnOnce("physics|pose|" + o->path(),
                                   "\"" + o->path() +
                                       "\": its world pose is not finite; its collider "
                                       "is off until it is");
        for (Collider* c = entry->first; c; c = c->nextOnObject_) {
            const Pose& last = c->pushedPose_;
            if (finite && (!c->pushedValid_ || pose.position != last.position ||
                           pose.rotation != last.rotation || pose.scale != last.scale)) {
                backend_->setPose(c->body_, pose);
                c->pushedPose_ = pose;
            }
            const bool enabled = c->isLive() && finite;
            if (!c->pushedValid_ || c->pushedEnabled_ != enabled) {
                backend_->setEnabled(c->body_, enabled);
                c->pushedEnabled_ = enabled;
            }
            c->pushedValid_ = true;
        }
    }
    kernel.clearMoved();
}

void PhysicsWorld::deliverContact(Collider& self, Collider& other, ContactPhase phase) {
    if (!self.hasBehaviours_) return;  // nobody to tell, and the object's memory stays untouched
    // The receivers as they are now (a callback may add components); the list is a
    // stack so that the storage is kept between steps.
    const size_t first = contactReceivers_.size();
    for (auto& component : self.gameObject().components())
        if (component->isBehaviour() && component->isLive())
            contactReceivers_.push_back(static_cast<Behaviour*>(component.get()));
    const size_t end = contactReceivers_.size();
    for (size_t i = first; i < end; ++i) {
        Behaviour* receiver = contactReceivers_[i];
        if (!receiver->isLive()) continue;
        switch (phase) {
            case ContactPhase::Enter:
                receiver->onTriggerEnter(other);
                break;
            case ContactPhase::Stay:
                receiver->onTriggerStay(other);
                break;
            case ContactPhase::Exit:
                receiver->onTriggerExit(other);
                break;
        }
    }
    contactReceivers_.resize(first);
}

void PhysicsWorld::step() {
    syncPhysics();
    // The pairs of this step go to overlaps_, then trade places with contacts_; both
    // keep their storage from step to step.
    backend_->collectTriggerOverlaps(overlaps_);
    overlaps_.swap(contacts_);
    const std::vector<std::pair<BodyId, BodyId>>& now = contacts_;
    const std::vector<std::pair<BodyId, BodyId>>& before = overlaps_;
    // Merge the two sorted lists: new pairs enter, kept pairs stay, lost pairs exit.
    std::vector<ContactReport>& reports = contactReports_;
    reports.clear();
    size_t i = 0, j = 0;
    while (i < now.size() || j < before.size()) {
        if (j == before.size() || (i < now.size() && now[i] < before[j])) {
            reports.push_back({now[i].first, now[i].second, ContactPhase::Enter});
            ++i;
        } else if (i == now.size() || before[j] < now[i]) {
            reports.push_back({before[j].first, before[j].second, ContactPhase::Exit});
            ++j;
        } else {
            reports.push_back({now[i].first, now[i].second, ContactPhase::Stay});
            ++i;
            ++j;
        }
    }
    for (const ContactReport& report : reports) {
        Collider* first = colliderOf(report.firstBody);
        Collider* second = colliderOf(report.secondBody);
        if (!first || !second) continue;
        // A collider that was switched off or is being freed leaves without a report.
        if (report.phase == ContactPhase::Exit && (!first->isLive() || !second->isLive())) continue;
        deliverContact(*first, *second, report.phase);
        // The first callback may have freed nothing (frees wait for frame end), but
        // it may have switched colliders off; the other side still hears of it.
        deliverContact(*second, *first, report.phase);
    }
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                bool hitTriggers) {
    // A ray that is not finite hits nothing (an infinite length is fine: rays are cut).
    if (!isFinite(origin) || !isFinite(direction) || std::isnan(maxDistance)) return std::nullopt;
    syncForQuery();
    auto hit = backend_->raycast(origin, direction, maxDistance, hitTriggers);
    if (!hit) return std::nullopt;
    Collider* collider = colliderOf(hit->body);
    if (!collider) return std::nullopt;
    return RaycastHit{collider, hit->point, hit->distance};
}

}  // namespace eng
