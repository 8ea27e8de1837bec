// A world's services: each kept once, found by its type's slot, and listed by the
// phases and hooks it hears so that a phase calls only the services that joined it
// (see engine/core/service.h for their lifecycle).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/service.h"

namespace eng {

class ServiceTable {
public:
    ServiceTable() = default;
    ServiceTable(const ServiceTable&) = delete;
    ServiceTable& operator=(const ServiceTable&) = delete;
    ~ServiceTable() { clear(); }

    template <class S>
    S* find() const {
        const uint32_t slot = serviceSlot<S>();
        return slot < bySlot_.size() ? static_cast<S*>(bySlot_[slot]) : nullptr;
    }
    // Takes `service` and joins it to `world`; a service of the same type the table
    // has already is kept (and returned), and `service` dropped.
    Service& add(std::unique_ptr<Service> service, World& world);

    void runPhase(FramePhase phase) {
        // By index: a stand-in service made during the phase joins the list.
        const std::vector<Service*>& services = phases_[static_cast<int>(phase)];
        for (size_t i = 0; i < services.size(); ++i) services[i]->runPhase(phase);
    }
    void behaviourAttached(Behaviour& behaviour) {
        for (Service* s : behaviours_) s->behaviourAttached(behaviour);
    }
    void sceneSwitched() {
        for (Service* s : scenes_) s->sceneSwitched();
    }
    // cleared() on every service, in the reverse order they joined in; then they are
    // destroyed, in the same order.
    void clear();

private:
    std::vector<std::unique_ptr<Service>> services_;  // the order they joined in
    std::vector<Service*> bySlot_;
    std::vector<Service*> phases_[kFramePhaseCount];
    std::vector<Service*> behaviours_, scenes_;
};

}  // namespace eng
