// The phases of one frame; their order and the reasons are in engine/core/frame.h.
#include <algorithm>
#include <unordered_set>

#include "engine/core/behaviour.h"
#include "engine/core/frame.h"
#include "engine/core/world.h"

namespace eng {

void World::runFrame() {
    inFrame_ = true;
    // 1. time
    ++time_.frame_;
    time_.frameDelta_ = static_cast<float>(Time::kTickSeconds * time_.timeScale_);
    time_.gameTime_ += time_.frameDelta_;
    time_.realTime_ += Time::kTickSeconds;
    // 2. start
    startPending();
    // 2b. on-screen controls under the pointers
    services_.runPhase(FramePhase::Controls);
    // 3. physics
    physicsSteps();
    // 4. frame ticks
    tickBehaviours();
    // 5. sequences and delayed calls
    runDueSequences();
    runDueCalls();
    // 6. engine components
    tickEngineComponents();
    // 7. deferred destroys
    freeDestroyed();
    // 8. scene switch
    switchScene();
    // 9. input
    services_.runPhase(FramePhase::EndFrame);
    inFrame_ = false;
}

void World::physicsSteps() {
    time_.physicsAccumulator_ += time_.frameDelta_;
    while (time_.physicsAccumulator_ + 1e-9 >= Time::kPhysicsStep) {
        time_.physicsAccumulator_ -= Time::kPhysicsStep;
        services_.runPhase(FramePhase::PhysicsStep);
    }
}

void World::startPending() {
    if (pendingStart_.empty()) return;
    // The batch and the queue trade storage, so neither is allocated again.
    std::vector<Behaviour*>& batch = startBatch_;
    batch.clear();
    batch.swap(pendingStart_);
    // Queued in the order they became live; started in creation order, which is the
    // order of their tick slots (slots are unique, so a plain sort, which needs no
    // buffer, gives the stable order).
    std::sort(batch.begin(), batch.end(),
              [](const Behaviour* a, const Behaviour* b) { return a->tickSlot_ < b->tickSlot_; });
    for (Behaviour* b : batch) {
        b->startQueued_ = false;
        if (b->started_ || b->gameObject().freeing_) continue;
        if (!b->live_) continue;  // queued again when it becomes live
        b->started_ = true;
        refreshTick(*b);
        b->start();
    }
}

void World::tickBehaviours() { ticks_.tickAll(); }

void World::tickEngineComponents() {
    const float gameDt = time_.deltaTime();
    const float realDt = time_.unscaledDeltaTime();
    constexpr size_t kAhead = 8;  // fetched ahead, as in tickBehaviours
    const size_t count = engineTicked_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(engineTicked_[i + kAhead]);
        Component* c = engineTicked_[i];
        if (c && c->live_) c->engineTick(gameDt, realDt);
    }
}

void World::freeObject(GameObject& obj) {
    // children first is not needed for callbacks; run them top-down like activation
    obj.freeing_ = true;
    cancelSequencesOf(obj);
    std::vector<Component*> comps;
    for (auto& c : obj.components_) comps.push_back(c.get());
    for (Component* c : comps) refreshLive(*c);  // onDisable for live ones
    for (Component* c : comps) {
        if (c->isBehaviour()) {
            auto& b = static_cast<Behaviour&>(*c);
            if (b.awoken_) b.onDestroy();
        } else if (c->attached_) {
            c->onDetached();
        }
    }
    std::vector<GameObject*> kids = obj.children_;
    for (GameObject* ch : kids) freeObject(*ch);
}

void World::freeDestroyed() {
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroyQueue_);
        // An object whose ancestor is destroyed too goes with that ancestor's subtree
        // (freeing it on its own as well would free it twice).
        auto ancestorDestroyed = [](const GameObject* o) {
            for (const GameObject* p = o->parent_; p; p = p->parent_)
                if (p->pendingDestroy_) return true;
            return false;
        };
        batch.erase(std::remove_if(batch.begin(), batch.end(), ancestorDestroyed), batch.end());
        std::vector<GameObject*> doomed;
        for (GameObject* root : batch) {
            if (root->freeing_) continue;
            freeObject(*root);
            std::function<void(GameObject&)> collect = [&](GameObject& o) {
                doomed.push_back(&o);
                for (GameObject* ch : o.children_) collect(*ch);
            };
            collect(*root);
        }
        // Drop every list entry that points into the doomed objects before freeing.
        std::unordered_set<const GameObject*> gone(doomed.begin(), doomed.end());
        auto dying = [&](const Component* c) { return c && gone.count(&c->gameObject()); };
        for (GameObject* o : doomed)
            for (auto& c : o->components_)
                if (c->attached_ && c->isBehaviour()) ticks_.remove(static_cast<Behaviour&>(*c));
        for (auto& c : engineTicked_)
            if (dying(c)) c = nullptr;
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dying),
                            pendingStart_.end());
        calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                    [&](const DelayedCall& d) { return dying(d.owner); }),
                     calls_.end());
        for (auto& o : creationOrder_)
            if (o && gone.count(o)) o = nullptr;
        for (GameObject* root : batch) {
            if (GameObject* p = root->parent_) {
                auto& sib = p->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
                root->parent_ = nullptr;
            }
        }
        for (GameObject* o : doomed) {
            if (isListedMoved(*o)) moved_[o->movedSlot_] = nullptr;
            const uint32_t index = o->id_.index;  // read before the object is freed
            Slot& slot = slots_[index];
            o->children_.clear();
            slot.object.reset();
            ++slot.generation;
            freeSlots_.push_back(index);
        }
        listsDirty_ = true;
    }
    compactLists();
}

void World::compactLists() {
    ticks_.compactIfSparse();
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto isNull = [](const auto* p) { return p == nullptr; };
    engineTicked_.erase(std::remove_if(engineTicked_.begin(), engineTicked_.end(), isNull),
                        engineTicked_.end());
    creationOrder_.erase(std::remove_if(creationOrder_.begin(), creationOrder_.end(), isNull),
                         creationOrder_.end());
    // The moved list is emptied by the next physics step or query; loads with no frame
    // between them would keep the holes of every freed object.
    size_t kept = 0;
    for (GameObject* o : moved_) {
        if (!o) continue;
        o->movedSlot_ = static_cast<uint32_t>(kept);
        moved_[kept++] = o;
    }
    moved_.resize(kept);
    // Finished sequences wait for the next frame to be dropped; loads with no frame
    // between them (a script's) would keep them all.
    if (!walkingSequences_)
        sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                        [](const auto& e) { return e->cancelled && !e->running; }),
                         sequences_.end());
}

}  // namespace eng
