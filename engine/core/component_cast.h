// Finding a component by class without walking the type hierarchy each time.
//
// Every class that components are asked for (getComponent<T>, a CompRef<T> field, ...)
// gets a small number, its query, the first time it is asked for. Every registered
// class keeps a table with one slot per query: unknown yet, not a T, or where the T
// part lies inside a component of that class. A slot is learnt once, with a
// dynamic_cast on the first component of the class that is asked, and read from then
// on; the answer is the same for every component of one class, because a component is
// always made by its own class's create().
//
// Slots are relaxed atomics: a world built on another thread (the loading screen's) may
// learn a slot at the same time, and both write the same answer. Queries beyond the
// table's size are answered by dynamic_cast every time.
#pragma once

#include <atomic>
#include <cstdint>

namespace eng {

class Component;

namespace detail {
uint32_t nextComponentQuery();
template <class T>
void* castComponentTo(Component* component) {
    return dynamic_cast<T*>(component);
}
}  // namespace detail

// T's query number, the same for the whole run.
template <class T>
uint32_t componentQuery() {
    static const uint32_t query = detail::nextComponentQuery();
    return query;
}

using ComponentCastFn = void* (*)(Component*);

class ComponentCasts {
public:
    static constexpr uint32_t kSlots = 96;

    ComponentCasts() = default;
    ComponentCasts(const ComponentCasts&) = delete;
    ComponentCasts& operator=(const ComponentCasts&) = delete;

    // The part of `component` (a whole, living component of the class that owns this
    // table) that `cast` gives, or nullptr: `query` and `cast` are those of one class.
    void* find(uint32_t query, Component* component, ComponentCastFn cast) const {
        if (query < kSlots) {
            const int32_t slot = slots_[query].load(std::memory_order_relaxed);
            if (slot > 0) return reinterpret_cast<char*>(component) + (slot - kBias);
            if (slot < 0) return nullptr;
        }
        return learn(query, component, cast);
    }

private:
    // A slot holds 0 (unknown), kNone, or the part's byte offset plus kBias (always
    // above 0: no offset inside one object comes near 2^30).
    static constexpr int32_t kBias = 1 << 30;
    static constexpr int32_t kNone = -1;
    void* learn(uint32_t query, Component* component, ComponentCastFn cast) const;

    mutable std::atomic<int32_t> slots_[kSlots] = {};
};

}  // namespace eng
