// Storage for components. Every component (engine component or behaviour) is made
// with Component's own operator new, which takes it from here: components of one size
// are cut one after another from shared blocks, so the behaviours of a scene lie side
// by side in the order they were made, and the frame's ticks walk memory in a line
// instead of jumping from object to object.
//
// Freed components go on a list of their size and are reused first, newest first.
// Blocks are kept for the life of the process (a scene that follows reuses them).
// Like the world, the pool is used from one thread only.
//
// Under AddressSanitizer the pool is bypassed, so that a use after free of a
// component is still caught.
#pragma once

#include <cstddef>

namespace eng {

class ComponentPool {
public:
    // Sizes in bytes. Memory is aligned for any type of up to 16 bytes' alignment;
    // larger sizes than kLargestPooled come straight from ::operator new.
    static void* allocate(std::size_t size);
    // `size` is the one given to allocate; `memory` may not be null.
    static void release(void* memory, std::size_t size);

    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargestPooled = 1024;
    // Bytes from one component of `size` bytes to the next one cut after it from the
    // same block; 0 for sizes that do not come from the pool.
    static constexpr std::size_t slotBytes(std::size_t size) {
        if (size == 0) size = 1;
        return size > kLargestPooled ? 0 : (size + kGranule - 1) / kGranule * kGranule;
    }
};

}  // namespace eng
