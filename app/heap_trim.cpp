#include "app/heap_trim.h"

#include <cstdlib>  // defines __GLIBC__ where it is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void mapLargeBlocksApart() {
#if defined(__GLIBC__)
    // The C library's default bound, fixed: setting it stops it from moving.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void returnFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace app
