/*
 * Slow path of component lookup: hands out query numbers and fills a class's slot from its first
 * cast, for find() to read afterwards.
 */
#include "engine/core/component_cast.h"

#include <cstddef>

namespace eng {

uint32_t detail::nextComponentQuery() {
    static std::atomic<uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void* ComponentCasts::learn(uint32_t query, Component* component, ComponentCastFn cast) const {
    void* part = cast(component);
    if (query >= kSlots) return part;
    int32_t slot = kNone;
    if (part) {
        const std::ptrdiff_t offset = static_cast<char*>(part) - reinterpret_cast<char*>(component);
        if (offset <= -kBias || offset >= kBias) return part;  // never so far, but never stored wrong
        // A part 16 bytes in is stored as 2^30 + 16; the bias keeps offset 0 distinct from
        // unknown.
        slot = static_cast<int32_t>(offset) + kBias;
    }
    slots_[query].store(slot, std::memory_order_relaxed);
    return part;
}

}  // namespace eng
