/*
 * Owns a world's services in joining order, with plain pointers to them by slot and by hook that
 * add fills and clear empties.
 */
#include "engine/core/service_table.h"

namespace eng {

Service& ServiceTable::add(std::unique_ptr<Service> service, World& world) {
    const uint32_t slot = service->slot();
    if (slot < bySlot_.size() && bySlot_[slot]) return *bySlot_[slot];
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
    Service* s = service.get();
    services_.push_back(std::move(service));
    bySlot_[slot] = s;
    s->world_ = &world;
    const uint32_t hooks = s->hooks();
    for (int phase = 0; phase < kFramePhaseCount; ++phase)
        if (hooks & phaseHook(static_cast<FramePhase>(phase))) phases_[phase].push_back(s);
    if (hooks & kHearsBehaviours) behaviours_.push_back(s);
    if (hooks & kHearsScenes) scenes_.push_back(s);
    // Comes last, so joined() can already use world() and find its service in the table.
    s->joined();
    return *s;
}

void ServiceTable::clear() {
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) (*it)->cleared();
    // The plain pointers are dropped before the services they point to are destroyed.
    for (auto& list : phases_) list.clear();
    behaviours_.clear();
    scenes_.clear();
    bySlot_.clear();
    while (!services_.empty()) services_.pop_back();
}

}  // namespace eng
