// The component pool: aligned, separate memory for every size; freed memory goes back
// to its own size only; components made in a row lie in a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_pool.h"

namespace {

using eng::ComponentPool;

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. The feature test sits
// in its own nested #if because a preprocessor without __has_feature could not parse the call,
// even behind a defined() check.
constexpr bool kPoolBypassed = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolBypassed = true;
#else
constexpr bool kPoolBypassed = false;
#endif
#else
constexpr bool kPoolBypassed = false;
#endif

TEST(ComponentPool, EverySizeGetsAlignedMemoryOfItsOwnThatHoldsWhatIsWritten) {
    struct Block {
        unsigned char* at;
        size_t size;
    };
    std::vector<Block> blocks;
    // The sizes sit on and around the edges where rounding changes: zero, 15/16/17, 64/65, the
    // largest pooled size and one byte above it.
    for (size_t size : {size_t{0}, size_t{1}, size_t{8}, size_t{15}, size_t{16}, size_t{17}, size_t{56},
                        size_t{64}, size_t{65}, size_t{900}, ComponentPool::kLargestPooled,
                        ComponentPool::kLargestPooled + 1, size_t{5000}})
        for (int copy = 0; copy < 3; ++copy) {
            auto* at = static_cast<unsigned char*>(ComponentPool::allocate(size));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % 16, 0u) << size;
            // The fill is the block's index. 13 sizes times 3 copies make 39 blocks, so no two
            // share a fill. Reading back starts only after the last write, so a block that
            // overlaps an earlier one shows up as a wrong byte there.
            std::memset(at, static_cast<int>(blocks.size() & 0xff), size);
            blocks.push_back({at, size});
        }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const unsigned char fill = static_cast<unsigned char>(i & 0xff);
        for (size_t k = 0; k < blocks[i].size; ++k)
            ASSERT_EQ(blocks[i].at[k], fill)
                << "block " << i << " of " << blocks[i].size << " bytes, byte " << k;
    }
    for (const Block& b : blocks) ComponentPool::release(b.at, b.size);
}

TEST(ComponentPool, FreedMemoryIsReusedNewestFirstBySizesOfItsClassOnly) {
    if (kPoolBypassed) GTEST_SKIP() << "the pool is bypassed under AddressSanitizer";
    void* first = ComponentPool::allocate(40);
    void* second = ComponentPool::allocate(48);  // the same 16-byte class as 40
    ComponentPool::release(first, 40);
    ComponentPool::release(second, 48);
    void* other = ComponentPool::allocate(64);
    EXPECT_NE(other, first);
    EXPECT_NE(other, second);
    // 33, 40 and 48 all round up to 48 bytes, so this request may take either freed block. It gets
    // `second`, which was released last.
    EXPECT_EQ(ComponentPool::allocate(33), second);
    EXPECT_EQ(ComponentPool::allocate(48), first);
    ComponentPool::release(other, 64);
    // The size given back is the one of the latest allocation: `first` was last handed out for 48
    // bytes, `second` for 33.
    ComponentPool::release(first, 48);
    ComponentPool::release(second, 33);
}

// A size no other component has, so that no freed one is handed out first.
struct WideBehaviour : eng::Behaviour {
    char payload[1000 - sizeof(eng::Behaviour)];
};

TEST(ComponentPool, ComponentsMadeOneAfterAnotherLieOneAfterAnother) {
    if (kPoolBypassed) GTEST_SKIP() << "the pool is bypassed under AddressSanitizer";
    std::vector<std::unique_ptr<WideBehaviour>> made;
    // All six stay alive in the vector, so no slot is freed and handed out again between two
    // allocations.
    for (int i = 0; i < 6; ++i) made.push_back(std::make_unique<WideBehaviour>());
    // Rounds the object's size up to whole granules. With a granule of 16, 1000 bytes take a slot
    // of 1008.
    const uintptr_t slot = (sizeof(WideBehaviour) + ComponentPool::kGranule - 1) / ComponentPool::kGranule *
                           ComponentPool::kGranule;
    int inARow = 0;  // a new block may begin once among them
    for (size_t i = 1; i < made.size(); ++i)
        if (reinterpret_cast<uintptr_t>(made[i].get()) - reinterpret_cast<uintptr_t>(made[i - 1].get()) ==
            slot)
            ++inARow;
    // Six objects have five gaps between them, and one gap may be broken by the start of a new
    // block.
    EXPECT_GE(inARow, 4);
}

}  // namespace
