/*
 * Hands out service slot numbers from 0; the atomic add keeps them distinct across threads.
 */
#include "engine/core/service.h"

#include <atomic>

namespace eng::detail {

uint32_t nextServiceSlot() {
    static std::atomic<uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace eng::detail
