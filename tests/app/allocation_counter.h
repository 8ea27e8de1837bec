// Counts heap allocations while armed: every form of operator new in this test binary
// and every block Bullet asks its allocator for. For tests that check that a piece of
// code (a steady frame) allocates nothing; and the bytes they hold, for tests that check
// that memory stays flat.
#pragma once

#include <cstdint>

namespace tbtest {

// Counts from construction to destruction (or disarm()); only one may be armed at a time.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    void disarm();
    // Allocations seen while armed.
    uint64_t count() const;
    // Bytes held by every block of operator new and Bullet's allocator still live
    // (armed or not), as the allocator sized them.
    static int64_t liveBytes();
    // Writes the call stack of the first allocation seen to standard error (addresses;
    // `addr2line -e tidebite_tests` names them). Does nothing when none was seen.
    void printFirstAllocation() const;
};

}  // namespace tbtest
