// A trace of every drawn frame of a run, in order, for finding out why single frames
// are slow: when TIDEBITE_FRAME_LOG names a file, each frame writes one line there
// with its times, its counts and what happened in it (the loading screen hiding the 3D
// view, objects made or removed, a state drawn for the first time, pictures made for
// the overlay, shaders compiled, the heap growing). Off by default; when off, the
// window's frame loop only tests a pointer.
//
// Lines are tab-separated under a header line naming the columns. `begin` and `end`
// are seconds of CLOCK_MONOTONIC, the clock `perf record -k mono` stamps its samples
// with, so a profile lines up with the frames.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/frame_report.h"

namespace app {

// What one frame did besides its times and draw counts.
struct FrameTraceLine {
    double beginSeconds = 0.0, endSeconds = 0.0;  // CLOCK_MONOTONIC
    double gameMs = 0.0;  // from the frame's start to its drawing: events, ticks, script lines
    double drawMs = 0.0;  // the scene view built and the 3D and 2D passes sent (not the swap)
    double swapMs = 0.0;  // the swap: the rasteriser finishing the frame, then presenting it
    double cpuMs = 0.0;   // CPU time of the thread making frames (far below the frame's time: it waited)
    int ticks = 0;
    int objects = 0;  // in the world after the frame's ticks
    // Heap allocations on the thread making frames, from the end of the frame before to
    // the end of this one (app/allocation_tally.h); -1, written "-", where not counted.
    int64_t allocations = -1;
    std::string notes;
};

class FrameTrace {
public:
    // The trace the environment asks for (TIDEBITE_FRAME_LOG), or null when it asks
    // for none. A file that cannot be written gives null with `error` naming it.
    static std::unique_ptr<FrameTrace> fromEnvironment(std::string& error);
    // Writes to `file` (owned, closed by the trace); the header line first.
    explicit FrameTrace(std::FILE* file);
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    // Appends frame number `index` (from 0). The heap column is the allocator's bytes in
    // use at the end of the frame and their change since the previous line.
    void write(int index, const FrameSample& sample, const FrameTraceLine& line);

    // Seconds of CLOCK_MONOTONIC now.
    static double monotonicSeconds();
    // CPU seconds the calling thread has used.
    static double threadCpuSeconds();

private:
    std::FILE* file_;
    double heapKiB_ = -1.0;
};

// Adds `word` to a comma-separated list of notes.
void addNote(std::string& notes, const std::string& word);

}  // namespace app
