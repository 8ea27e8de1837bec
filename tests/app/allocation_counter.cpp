// The counting hooks: replacements of the global operator new / delete for this binary
// and a custom allocator for Bullet. Both pass every request on to malloc / free.
#include "tests/app/allocation_counter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <LinearMath/btAlignedAllocator.h>

namespace {

std::atomic<bool> gArmed{false};
std::atomic<uint64_t> gCount{0};
constexpr int kStackDepth = 32;
void* gFirstStack[kStackDepth];
int gFirstDepth = 0;

std::atomic<int64_t> gLive{0};

void* held(void* p) {
    if (p) gLive.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void release(void* p) {
    if (p) gLive.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

void note() {
    if (!gArmed.load(std::memory_order_relaxed)) return;
    if (gCount.fetch_add(1, std::memory_order_relaxed) == 0) {
        // backtrace() does not allocate once it has been called before (see arm()).
        gFirstDepth = backtrace(gFirstStack, kStackDepth);
    }
}

void* allocate(std::size_t size) {
    note();
    void* p = held(std::malloc(size ? size : 1));
    if (!p) throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    note();
    const std::size_t a = static_cast<std::size_t>(align);
    void* p = held(std::aligned_alloc(a, (size + a - 1) / a * a));
    if (!p) throw std::bad_alloc();
    return p;
}

void* bulletAllocate(size_t size) {
    note();
    return held(std::malloc(size));
}

void bulletFree(void* p) { release(p); }

// Bullet's blocks are counted from the start, so that none made before a counter and
// freed after it is taken off the live bytes without having been added.
const bool gBulletCounted = [] {
    btAlignedAllocSetCustom(bulletAllocate, bulletFree);
    return true;
}();

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return held(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return held(std::malloc(size ? size : 1));
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }

namespace tbtest {

AllocationCounter::AllocationCounter() {
    (void)gBulletCounted;
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now rather than inside the first count
    gFirstDepth = 0;
    gCount.store(0);
    gArmed.store(true);
}

AllocationCounter::~AllocationCounter() { disarm(); }

void AllocationCounter::disarm() { gArmed.store(false); }

uint64_t AllocationCounter::count() const { return gCount.load(); }

int64_t AllocationCounter::liveBytes() { return gLive.load(); }

void AllocationCounter::printFirstAllocation() const {
    if (gFirstDepth == 0) return;
    std::fputs("first allocation while counting:\n", stderr);
    std::fflush(stderr);
    backtrace_symbols_fd(gFirstStack, gFirstDepth, STDERR_FILENO);
}

}  // namespace tbtest
