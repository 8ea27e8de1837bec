#include "app/allocation_tally.h"

namespace app {

namespace {

// Constant-initialised, so the hooks may count before anything else has started.
constinit bool gCounted = false;
constinit thread_local uint64_t tThreadCount = 0;

}  // namespace

bool allocationsCounted() { return gCounted; }

uint64_t threadAllocations() { return tThreadCount; }

namespace detail {

void countAllocation() noexcept { ++tThreadCount; }

void setAllocationsCounted() noexcept { gCounted = true; }

}  // namespace detail

}  // namespace app
