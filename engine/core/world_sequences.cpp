// Timed sequences and delayed calls; the lifecycle is documented in engine/core/sequence.h.
#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"

namespace eng {

namespace {
// Ten frames of 0.1 sum to 0.9999999999999999, so without the slack a wait of 1.0 would slip to
// the eleventh frame.
constexpr double kDueSlack = 1e-9;  // game seconds; absorbs rounding of summed frame times
}

void World::startSequence(Behaviour& owner, Sequence sequence) {
    if (!sequence.valid()) return;
    GameObject& obj = owner.gameObject();
    if (!obj.activeInHierarchy() || obj.freeing_) {
        log_.warn("sequence of " + owner.className() + " on \"" + obj.name() +
                  "\" not started: its object is inactive");
        return;
    }
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = nextSequenceId_++;
    entry->owner = &owner;
    entry->ownerObject = &obj;
    entry->handle = sequence.release();
    entry->wakeAt = time_.gameTime_;
    entry->lastStepFrame = time_.frame_;
    SequenceEntry* raw = entry.get();
    // Each entry has its own allocation, so a reference held during a step stays good when that
    // step starts another sequence and the vector grows.
    sequences_.push_back(std::move(entry));
    ++obj.sequences_;
    resumeSequence(*raw);
}

// Runs one step, up to the next wait or the end. While `running` is set, cancelSequencesOf and
// stopSequences only mark the entry, because a coroutine must not be destroyed while it executes;
// its frame is then destroyed here.
void World::resumeSequence(SequenceEntry& e) {
    e.running = true;
    e.lastStepFrame = time_.frame_;
    e.handle.resume();
    e.running = false;
    if (e.handle.done() || e.cancelled) {
        // The error lives in the coroutine frame, so it is copied out before destroy.
        auto error = e.handle.promise().error;
        e.handle.destroy();
        e.handle = {};
        markEnded(e);
        if (error) std::rethrow_exception(error);
        return;
    }
    // Counted from now, not from the old wakeAt: a step due at 1.50 but run at 1.52 that waits 0.5
    // wakes at 2.02.
    e.wakeAt = time_.gameTime_ + e.handle.promise().pendingWait;
}

void World::runDueSequences() {
    // Fixed before the walk: entries appended by a step are left out, their first step having
    // already run in startSequence.
    const size_t count = sequences_.size();
    walkingSequences_ = true;
    try {
        for (size_t i = 0; i < count; ++i) {
            SequenceEntry& e = *sequences_[i];
            if (e.cancelled || e.lastStepFrame >= time_.frame_) continue;
            if (e.wakeAt <= time_.gameTime_ + kDueSlack) resumeSequence(e);
        }
    } catch (...) {
        walkingSequences_ = false;
        throw;
    }
    walkingSequences_ = false;
    // Erasing during the walk would shift the indexes. After a throw, ended entries stay marked
    // until a later run gets here.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const std::unique_ptr<SequenceEntry>& e) { return e->cancelled; }),
                     sequences_.end());
}

// Keeps the object's sequences_ equal to its entries not yet cancelled. The early return prevents
// a second decrement when a sequence stopped during its own step comes back through
// resumeSequence.
void World::markEnded(SequenceEntry& e) {
    if (e.cancelled) return;
    e.cancelled = true;
    --e.owner->gameObject().sequences_;
}

void World::cancelSequencesOf(GameObject& obj) {
    // Objects are switched off and freed by the thousand: most have no sequence to look for.
    if (obj.sequences_ == 0) return;
    for (auto& e : sequences_) {
        if (e->cancelled || &e->owner->gameObject() != &obj) continue;
        markEnded(*e);
        if (!e->running) {
            e->handle.destroy();
            e->handle = {};
        }
    }
}

void World::stopSequences(Behaviour& owner) {
    if (owner.gameObject().sequences_ == 0) return;
    for (auto& e : sequences_) {
        if (e->cancelled || e->owner != &owner) continue;
        markEnded(*e);
        if (!e->running) {
            e->handle.destroy();
            e->handle = {};
        }
    }
}

int World::runningSequenceCount() const {
    return static_cast<int>(
        std::count_if(sequences_.begin(), sequences_.end(), [](const auto& e) { return !e->cancelled; }));
}

void World::invoke(Behaviour& owner, const std::string& operation, double delaySeconds) {
    if (!owner.classInfo().op(operation)) {
        log_.warn(owner.className() + " has no public operation '" + operation + "' to call later");
        return;
    }
    // A negative or NaN delay counts as 0.
    calls_.push_back({nextCallId_++, &owner, &owner.gameObject(), operation,
                      time_.gameTime_ + std::max(0.0, delaySeconds)});
}

void World::runDueCalls() {
    // Due calls are taken out first, so an operation that calls invoke can append to calls_ during
    // the loop; its call waits for the next run, even with delay 0.
    std::vector<DelayedCall> due;
    auto isDue = [&](const DelayedCall& d) { return d.dueAt <= time_.gameTime_ + kDueSlack; };
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(due), isDue);
    if (due.empty()) return;
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), isDue), calls_.end());
    std::stable_sort(due.begin(), due.end(),
                     [](const DelayedCall& a, const DelayedCall& b) { return a.dueAt < b.dueAt; });
    for (const DelayedCall& d : due) {
        if (!d.ownerObject.get() || d.owner->gameObject().freeing_) continue;
        std::string error;
        if (!callOperation(*d.owner, d.operation, {}, error)) log_.warn("delayed call: " + error);
    }
}

}  // namespace eng
