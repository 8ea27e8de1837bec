// The heap policy of the game's process: large blocks mapped apart, so that freeing
// one gives its pages back at once.
#include "app/heap_trim.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

void* volatile held = nullptr;  // so that no allocation below is left out

TEST(HeapPolicy, ALargeBlockIsMappedApartEvenAfterALargerOneWasFreed) {
#if defined(__GLIBC__)
    if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator keeps its own heaps";
    app::mapLargeBlocksApart();
    // Left to itself, the C library would keep blocks up to this size in its heap from now on.
    held = std::malloc(size_t{4} << 20);
    std::free(held);
    const struct mallinfo2 before = mallinfo2();
    held = std::malloc(size_t{512} << 10);
    const struct mallinfo2 during = mallinfo2();
    std::free(held);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_EQ(during.hblks, before.hblks + 1) << "not mapped on its own";
    EXPECT_GE(during.hblkhd, before.hblkhd + (size_t{512} << 10));
    EXPECT_EQ(after.hblkhd, before.hblkhd) << "its pages were kept when it was freed";
#else
    GTEST_SKIP() << "only the GNU C library has this policy";
#endif
}

}  // namespace
