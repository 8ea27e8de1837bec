// The game program's operator new and delete: every request passed on to malloc and
// free, each new counted for its thread (app/allocation_tally.h). Linked into the
// tidebite program only. Under AddressSanitizer or ThreadSanitizer the sanitizer's own
// stay, and nothing is counted.
#include <cstdlib>
#include <new>

#include "app/allocation_tally.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces its sanitizers with these macros.
#define TIDEBITE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang answers through __has_feature. The call needs an #if of its own, since a preprocessor
// without it could not parse the expression even behind a defined() test.
#define TIDEBITE_SANITIZED 1
#endif
#endif

#ifndef TIDEBITE_SANITIZED

namespace {

// Runs during static initialisation to raise the flag behind allocationsCounted(). Allocations
// made by earlier initialisers are in the tally all the same, as counting does not wait for the
// flag.
const bool gHooked = [] {
    app::detail::setAllocationsCounted();
    return true;
}();

// Counts the request before trying it, so a failed one counts too. malloc(0) may return null,
// which would look like a failure, so an empty request asks for one byte.
void* allocate(std::size_t size) noexcept {
    app::detail::countAllocation();
    return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::align_val_t align) noexcept {
    app::detail::countAllocation();
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at alignment 64 become 163 / 64 * 64 = 128.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

// Divides the two families of new: the throwing forms pass through here, while the nothrow forms
// hand the null to their caller.
void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) { return orThrow(allocate(size)); }
void* operator new[](std::size_t size) { return orThrow(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return orThrow(allocateAligned(size, align)); }
void* operator new[](std::size_t size, std::align_val_t align) {
    return orThrow(allocateAligned(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateAligned(size, align);
}
// malloc and aligned_alloc memory both go back through free, so the forms below can ignore size
// and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

#endif
