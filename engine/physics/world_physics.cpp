// Physics steps, trigger reports and ray casts.
#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/finite.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace eng {

void World::registerCollider(Collider& c) {
    c.registered_ = true;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    if (c.body_ >= colliderOfBody_.size()) colliderOfBody_.resize(c.body_ + 1, nullptr);
    colliderOfBody_[c.body_] = &c;
    for (GameObject* o = &c.gameObject(); o; o = o->parent_) ++o->collidersBelow_;
    linkColliders(c.gameObject());
    collidersMoved(c.gameObject());  // its pose and switch are pushed at the next sync
}

void World::linkColliders(GameObject& object) {
    Collider** next = &object.firstCollider_;
    bool behaviours = false;
    for (auto& component : object.components_) {
        behaviours = behaviours || component->isBehaviour();
        if (!component->isCollider()) continue;
        auto& c = static_cast<Collider&>(*component);
        if (!c.registered_) continue;
        *next = &c;
        next = &c.nextOnObject_;
    }
    *next = nullptr;
    for (Collider* c = object.firstCollider_; c; c = c->nextOnObject_) c->hasBehaviours_ = behaviours;
}

void World::collidersMoved(GameObject& object) {
    // An object moves many times between syncs (a position, then a turn): once it waits
    // in the list, further moves touch nothing but the object, and none touches its colliders.
    if (object.collidersQueued_ || !object.firstCollider_) return;
    object.collidersQueued_ = true;
    object.movedSlot_ = static_cast<uint32_t>(movedObjects_.size());
    movedObjects_.push_back(&object);
}

void World::shapeEdited(Collider& c) {
    if (c.editQueued_) return;
    c.editQueued_ = true;
    c.editSlot_ = editedColliders_.size();
    editedColliders_.push_back(&c);
}

void World::unregisterCollider(Collider& c) {
    // Leaves a hole, so that the others keep their order; holes are squeezed out once
    // they are half the list, which keeps tearing down N colliders linear.
    colliders_[c.slot_] = nullptr;
    ++colliderHoles_;
    colliderOfBody_[c.body_] = nullptr;
    c.registered_ = false;
    for (GameObject* o = &c.gameObject(); o; o = o->parent_) --o->collidersBelow_;
    GameObject& o = c.gameObject();
    linkColliders(o);
    if (!o.firstCollider_ && o.collidersQueued_) {
        movedObjects_[o.movedSlot_] = nullptr;
        o.collidersQueued_ = false;
    }
    if (c.editQueued_) {
        editedColliders_[c.editSlot_] = nullptr;
        c.editQueued_ = false;
    }
    if (colliderHoles_ * 2 > colliders_.size()) compactColliders();
}

void World::compactColliders() {
    size_t kept = 0;
    for (Collider* c : colliders_) {
        if (!c) continue;
        c->slot_ = kept;
        colliders_[kept++] = c;
    }
    colliders_.resize(kept);
    colliderHoles_ = 0;
}

void World::syncPhysics() {
    syncShapes();
    syncPoses();
}

void World::syncForQuery() {
    // The shape scan reads every collider, so inside a frame it runs for the first query
    // only: with many casters (a hunter's ray each frame) it would cost casters x colliders.
    if (!inFrame_ || shapesSyncedFrame_ != time_.frame_) {
        syncShapes();
        shapesSyncedFrame_ = inFrame_ ? time_.frame_ : 0;
    }
    syncPoses();
}

void World::syncShapes() {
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

void World::syncPoses() {
    // Only the colliders of objects that moved, or that are new, can differ from what the
    // backend was told. Objects and colliders lie apart in memory: the ones a few places
    // ahead are fetched while these are pushed (of an object, the lines its world pose is
    // read from).
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < movedObjects_.size(); ++i) {
        if (i + kAhead < movedObjects_.size() && movedObjects_[i + kAhead]) {
            const GameObject& ahead = *movedObjects_[i + kAhead];
            __builtin_prefetch(&ahead.localPosition_);
            __builtin_prefetch(&ahead.worldRotation_);
            __builtin_prefetch(&ahead.worldScale_);
        }
        if (i + kAhead / 2 < movedObjects_.size() && movedObjects_[i + kAhead / 2])
            __builtin_prefetch(movedObjects_[i + kAhead / 2]->firstCollider_);
        GameObject* o = movedObjects_[i];
        if (!o) continue;
        o->collidersQueued_ = false;
        const Pose pose{o->position(), o->rotation(), o->lossyScale()};
        // Finite parts can still make a world pose that is not (3e38 times a scale of 10);
        // the body is then switched off where it was until the pose is finite again.
        const bool finite = isFinite(pose.position) && isFinite(pose.rotation) && isFinite(pose.scale);
        if (!finite)
            log_.warnOnce("physics|pose|" + o->path(), "\"" + o->path() +
                                                           "\": its world pose is not finite; its collider "
                                                           "is off until it is");
        for (Collider* c = o->firstCollider_; c; c = c->nextOnObject_) {
            const Pose& last = c->pushedPose_;
            if (finite && (!c->pushedValid_ || pose.position != last.position ||
                           pose.rotation != last.rotation || pose.scale != last.scale)) {
                physics_->setPose(c->body_, pose);
                c->pushedPose_ = pose;
            }
            const bool enabled = c->live_ && finite;
            if (!c->pushedValid_ || c->pushedEnabled_ != enabled) {
                physics_->setEnabled(c->body_, enabled);
                c->pushedEnabled_ = enabled;
            }
            c->pushedValid_ = true;
        }
    }
    movedObjects_.clear();
}

void World::physicsSteps() {
    time_.physicsAccumulator_ += time_.frameDelta_;
    while (time_.physicsAccumulator_ + 1e-9 >= Time::kPhysicsStep) {
        time_.physicsAccumulator_ -= Time::kPhysicsStep;
        physicsStep();
    }
}

void World::deliverContact(Collider& self, Collider& other, ContactPhase phase) {
    if (!self.hasBehaviours_) return;  // nobody to tell, and the object's memory stays untouched
    // The receivers as they are now (a callback may add components); the list is a
    // stack so that the storage is kept between steps.
    const size_t first = contactReceivers_.size();
    for (auto& component : self.gameObject().components_)
        if (component->isBehaviour() && component->live_)
            contactReceivers_.push_back(static_cast<Behaviour*>(component.get()));
    const size_t end = contactReceivers_.size();
    for (size_t i = first; i < end; ++i) {
        Behaviour* receiver = contactReceivers_[i];
        if (!receiver->live_) continue;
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

void World::physicsStep() {
    syncPhysics();
    // The pairs of this step go to overlaps_, then trade places with contacts_; both
    // keep their storage from step to step.
    physics_->collectTriggerOverlaps(overlaps_);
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
        if (report.phase == ContactPhase::Exit && (!first->live_ || !second->live_)) continue;
        deliverContact(*first, *second, report.phase);
        // The first callback may have freed nothing (frees wait for frame end), but
        // it may have switched colliders off; the other side still hears of it.
        deliverContact(*second, *first, report.phase);
    }
}

std::optional<RaycastHit> World::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                         bool hitTriggers) {
    // A ray that is not finite hits nothing (an infinite length is fine: rays are cut).
    if (!isFinite(origin) || !isFinite(direction) || std::isnan(maxDistance)) return std::nullopt;
    syncForQuery();
    auto hit = physics_->raycast(origin, direction, maxDistance, hitTriggers);
    if (!hit) return std::nullopt;
    Collider* collider = colliderOf(hit->body);
    if (!collider) return std::nullopt;
    return RaycastHit{collider, hit->point, hit->distance};
}

}  // namespace eng
