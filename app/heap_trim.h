// Freed heap handed back to the system. The C library keeps what was freed for later
// allocations, in pages that stay resident: after the one-off work of start-up (the
// meshes laid out and uploaded, the shaders compiled, the sound synthesised on its
// worker, each thread with a heap of its own) they would count in the process's
// memory for the rest of the run.
#pragma once

namespace app {

// Blocks of 128 KiB and more (mesh layouts, sound being synthesised, pictures) are
// always mapped on their own, so freeing one gives its pages back at once. Left to
// itself the C library raises that bound to the largest block freed so far, and keeps
// later large blocks in its heaps, where their pages stay resident after they are
// freed. Set once start-up's one-off work is over: until then the bound is left to
// move, since mapping each large block afresh (and faulting its pages in) slows the
// first frame by about a tenth.
void mapLargeBlocksApart();

// Returns the free pages of every heap of the process (where the C library can; a no-op
// elsewhere). It walks every heap: call it once some one-off work is over, not in
// every frame.
void returnFreedHeap();

}  // namespace app
