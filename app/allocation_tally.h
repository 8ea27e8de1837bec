// Heap allocations made on the thread that makes the window's frames, for the frame
// log and the benchmark: the game program's own operator new counts them
// (app/allocation_hooks.cpp, linked into the program alone; tests and tools have their
// own or none). What the GL driver or the sound library allocate on their own threads,
// or with malloc, is not counted: the figure is our code's.
#pragma once

#include <cstdint>

namespace app {

// Whether this program counts allocations: false without the hooks, and under a
// sanitizer, which brings its own operator new.
bool allocationsCounted();
// Allocations so far on the calling thread; 0 while not counted.
uint64_t threadAllocations();

namespace detail {
// For the hooks: one allocation on the calling thread; the hooks are in.
void countAllocation() noexcept;
void setAllocationsCounted() noexcept;
}  // namespace detail

}  // namespace app
