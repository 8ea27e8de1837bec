#include "engine/core/component_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TB_POOL_BYPASSED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TB_POOL_BYPASSED 1
#endif
#endif

namespace eng {

#ifdef TB_POOL_BYPASSED

void* ComponentPool::allocate(std::size_t size) { return ::operator new(size); }
void ComponentPool::release(void* memory, std::size_t) { ::operator delete(memory); }

#else

namespace {

constexpr std::size_t kClasses = ComponentPool::kLargestPooled / ComponentPool::kGranule;
constexpr std::size_t kBlockBytes = 64 * 1024;
// Blocks start on a cache line, so that a component of 64 bytes fills exactly one.
constexpr std::align_val_t kBlockAlignment{64};

struct FreeSlot {
    FreeSlot* next;
};

// One list and one block being cut per size. Plain pointers with no destructor: the
// pool outlives every static that may still free a component at exit.
struct SizeClass {
    FreeSlot* freed;
    char* next;  // where the next new slot is cut from the current block
    char* end;
};
constinit SizeClass sizeClasses[kClasses] = {};

std::size_t classOf(std::size_t size) { return ComponentPool::slotBytes(size) / ComponentPool::kGranule - 1; }

}  // namespace

void* ComponentPool::allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargestPooled) return ::operator new(size);
    SizeClass& sc = sizeClasses[classOf(size)];
    if (FreeSlot* slot = sc.freed) {
        sc.freed = slot->next;
        return slot;
    }
    const std::size_t slotBytes = ComponentPool::slotBytes(size);
    if (sc.next == nullptr || static_cast<std::size_t>(sc.end - sc.next) < slotBytes) {
        sc.next = static_cast<char*>(::operator new(kBlockBytes, kBlockAlignment));
        sc.end = sc.next + kBlockBytes;
    }
    void* memory = sc.next;
    sc.next += slotBytes;
    return memory;
}

void ComponentPool::release(void* memory, std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargestPooled) {
        ::operator delete(memory);
        return;
    }
    SizeClass& sc = sizeClasses[classOf(size)];
    sc.freed = new (memory) FreeSlot{sc.freed};
}

#endif

}  // namespace eng
