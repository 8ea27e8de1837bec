// Frame timing of a benchmark run: per-frame times, draw calls, triangles and parts in, the
// summary line out (median and 99th percentile frame time, draw calls, triangles, instances,
// first interactive frame, peak memory).
#pragma once

#include <string>
#include <vector>

namespace app {

struct FrameSample {
    double milliseconds = 0.0;  // one drawn frame: its ticks, the 3D and 2D passes, the swap
    int drawCalls = 0;
    double presentMs = 0.0;  // of which the swap: the frame handed to the display
    int triangles = 0;       // sent to the 3D pass (each instance counted)
    int instances = 0;       // parts drawn (each an instance of a mesh)
    int allocations = -1;  // heap allocations on the frame's thread (app/allocation_tally.h); -1: not counted
};

struct FrameReport {
    int frames = 0;
    double medianMs = 0.0, p99Ms = 0.0, worstMs = 0.0;
    int medianDrawCalls = 0, maxDrawCalls = 0;
    double medianPresentMs = 0.0;
    int medianTriangles = 0, maxTriangles = 0;
    int medianInstances = 0, maxInstances = 0;
    // Over the frames whose allocations were counted (none: all 0).
    int medianAllocations = 0, allocatingFrames = 0, countedFrames = 0;
};

// Percentiles by nearest rank. An empty list gives a report of zeros.
FrameReport summarise(std::vector<FrameSample> samples);

// Milliseconds since this process was started by the system (Linux; elsewhere since
// the first call).
double millisecondsSinceLaunch();
// Peak resident memory of this process in MiB (0 where unknown).
double peakResidentMiB();

// Start-up phases for the benchmark's breakdown: when each ended (milliseconds since
// launch) and the process's resident and peak resident memory then (MiB).
struct StartupMark {
    const char* phase = "";  // a literal
    double milliseconds = 0.0, residentMiB = 0.0, peakMiB = 0.0;
};
// Records the end of `phase` (a string literal) now; any thread may call it. The
// marks stay in the order of their times.
void markStartup(const char* phase);
const std::vector<StartupMark>& startupMarks();
// One line: "start-up: PHASE MS ms RSS/PEAK MiB, ...".
std::string startupText();

// Where resident memory sits, from the text of a /proc/PID/smaps: "resident R MiB:
// mapped files F (NAME N, NAME N, NAME N, others O), heap H, other anonymous A". A
// file's row counts all its resident pages, its relocated (private dirty) ones too.
// The three largest files are named by their base name. Empty text gives zeros.
std::string residentBreakdown(const std::string& smaps);
// The same for this process now ("" where /proc is missing).
std::string residentBreakdownNow();

}  // namespace app
