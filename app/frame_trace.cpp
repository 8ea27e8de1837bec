/*
 * Writes one tab-separated row per frame to a file that the trace owns from construction to
 * destruction. fromEnvironment opens it, the constructor puts the column names first, and each
 * write joins the caller's sample and line with a heap reading taken on the spot. The only state
 * carried between rows is the last heap figure.
 */
#include "app/frame_trace.h"

#include <malloc.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace app {

namespace {

// Bytes the allocator has handed out and not had back, every arena's, in KiB.
double heapInUseKiB() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 m = mallinfo2();
    // Blocks mapped on their own (hblkhd) are not part of uordblks, so both are added.
    return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
#else
    return 0.0;
#endif
}

}  // namespace

std::unique_ptr<FrameTrace> FrameTrace::fromEnvironment(std::string& error) {
    const char* path = std::getenv("TIDEBITE_FRAME_LOG");
    if (!path || !*path) return nullptr;
    std::FILE* f = std::fopen(path, "w");
    if (!f) {
        error = std::string("cannot write the frame log TIDEBITE_FRAME_LOG=") + path + ": " +
                std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<FrameTrace>(f);
}

FrameTrace::FrameTrace(std::FILE* file) : file_(file) {
    // The names must keep the order and number of the fields in write's format string.
    std::fputs(
        "frame\tbegin\tend\tms\tgame_ms\tdraw_ms\tswap_ms\tpresent_ms\tcpu_ms\tticks\tdraw_"
        "calls\ttriangles\tinstances\tobjects\t"
        "heap_kib\theap_change_kib\tallocations\tnotes\n",
        file_);
}

FrameTrace::~FrameTrace() { std::fclose(file_); }

void FrameTrace::write(int index, const FrameSample& s, const FrameTraceLine& l) {
    const double heap = heapInUseKiB();
    // heapKiB_ starts at -1, so the first row shows a change of +0; going from 2000 to 2048 KiB
    // then shows +48.
    const double change = heapKiB_ < 0.0 ? 0.0 : heap - heapKiB_;
    heapKiB_ = heap;
    char allocations[24] = "-";
    if (l.allocations >= 0)
        std::snprintf(allocations, sizeof allocations, "%lld", static_cast<long long>(l.allocations));
    std::fprintf(
        file_,
        "%d\t%.6f\t%.6f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\t%d\t%d\t%d\t%.0f\t%+.0f\t%s\t%s\n",
        index, l.beginSeconds, l.endSeconds, s.milliseconds, l.gameMs, l.drawMs, l.swapMs, s.presentMs,
        l.cpuMs, l.ticks, s.drawCalls, s.triangles, s.instances, l.objects, heap, change, allocations,
        l.notes.c_str());
}

namespace {

double secondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

double FrameTrace::monotonicSeconds() { return secondsOf(CLOCK_MONOTONIC); }

// The figure belongs to the calling thread, so two readings can be subtracted only if the same
// thread took both.
double FrameTrace::threadCpuSeconds() { return secondsOf(CLOCK_THREAD_CPUTIME_ID); }

// write puts the notes out unescaped as the last column, so a word must hold no tab or line break.
void addNote(std::string& notes, const std::string& word) {
    if (!notes.empty()) notes += ", ";
    notes += word;
}

}  // namespace app
