// The counting hooks: replacements of the global operator new / delete for this binary
// and a custom allocator for Bullet. Both pass every request on to malloc / free.
#include "tests/app/allocation_counter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

#include <LinearMath/btAlignedAllocator.h>

namespace {

std::atomic<bool> gArmed{false};
std::atomic<uint64_t> gCount{0};
constexpr int kStackDepth = 32;
void* gFirstStack[kStackDepth];
int gFirstDepth = 0;

void note() {
    if (!gArmed.load(std::memory_order_relaxed)) return;
    if (gCount.fetch_add(1, std::memory_order_relaxed) == 0) {
        // backtrace() does not allocate once it has been called before (see arm()).
        gFirstDepth = backtrace(gFirstStack, kStackDepth);
    }
}

void* allocate(std::size_t size) {
    note();
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    note();
    const std::size_t a = static_cast<std::size_t>(align);
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!p) throw std::bad_alloc();
    return p;
}

void* bulletAllocate(size_t size) {
    note();
    return std::malloc(size);
}

void bulletFree(void* p) { std::free(p); }

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tbtest {

AllocationCounter::AllocationCounter() {
    // Bullet's default allocator is malloc / free as well, so blocks made before this
    // and freed after it (or the other way round) stay compatible.
    btAlignedAllocSetCustom(bulletAllocate, bulletFree);
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now rather than inside the first count
    gFirstDepth = 0;
    gCount.store(0);
    gArmed.store(true);
}

AllocationCounter::~AllocationCounter() { disarm(); }

void AllocationCounter::disarm() { gArmed.store(false); }

uint64_t AllocationCounter::count() const { return gCount.load(); }

void AllocationCounter::printFirstAllocation() const {
    if (gFirstDepth == 0) return;
    std::fputs("first allocation while counting:\n", stderr);
    std::fflush(stderr);
    backtrace_symbols_fd(gFirstStack, gFirstDepth, STDERR_FILENO);
}

}  // namespace tbtest
