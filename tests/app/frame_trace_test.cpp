// The frame trace: one line a frame under a header, every line with the header's
// columns, times on the clock perf stamps its samples with, heap growth seen.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/frame_trace.h"

namespace {

// Two hand-made frames go through the trace into a temporary file, which is read back as
// tab-separated cells once the trace's scope has ended. Values are looked up by header name, so
// only the first and last columns have a fixed place. The other tests switch the trace on through
// an environment variable and build up the notes text.
std::vector<std::string> columns(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string c; std::getline(in, c, '\t');) out.push_back(c);
    // getline yields no cell after a final tab, so "a\t" would give one cell, not two. A frame
    // without notes ends that way, and its row would come out shorter than the header.
    if (!line.empty() && line.back() == '\t') out.emplace_back();
    return out;
}

// The lines written to a temporary file by `frames` traced frames.
struct TracedFile {
    std::string path = testing::TempDir() + "frame_trace_test.tsv";
    std::vector<std::vector<std::string>> lines;
    // Appends to lines, so call it once per object. A file that can't be opened leaves lines
    // empty, which the size check in the test reports.
    void read() {
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) lines.push_back(columns(l));
    }
};

TEST(FrameTrace, OneLineAFrameWithEveryColumn) {
    TracedFile t;
    // Holds the blocks until the trace is gone; freed earlier, they could be missing from the heap
    // figure of the second line.
    std::vector<char*> kept;
    {
        app::FrameTrace trace(std::fopen(t.path.c_str(), "w"));
        app::FrameTraceLine quiet;
        quiet.beginSeconds = app::FrameTrace::monotonicSeconds();
        quiet.endSeconds = quiet.beginSeconds + 0.012;
        quiet.ticks = 1;
        quiet.swapMs = 4.25;
        quiet.cpuMs = 7.5;
        quiet.objects = 40;
        trace.write(0, {12.0, 30, 1.5, 20000, 500}, quiet);
        // 8 MiB handed out during the second frame and kept.
        for (int i = 0; i < 8; ++i) {
            kept.push_back(static_cast<char*>(malloc(1 << 20)));
            kept.back()[i] = 1;
        }
        // Copied before allocations is set, so the first line still shows the uncounted "-" while
        // this one shows 12.
        app::FrameTraceLine busy = quiet;
        busy.ticks = 3;
        busy.notes = "objects +2, new 3D states 1";
        busy.allocations = 12;
        trace.write(1, {40.0, 31, 2.0, 21000, 510}, busy);
    }
    for (char* p : kept) free(p);
    t.read();
    ASSERT_EQ(t.lines.size(), 3u);
    const std::vector<std::string>& header = t.lines[0];
    ASSERT_EQ(header.front(), "frame");
    ASSERT_EQ(header.back(), "notes");
    // An unknown name records a failure and returns an empty string; a row shorter than the header
    // makes line.at throw.
    const auto at = [&header](const std::vector<std::string>& line, const std::string& name) {
        for (size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return line.at(i);
        ADD_FAILURE() << "no column " << name;
        return std::string();
    };
    for (size_t i = 1; i < t.lines.size(); ++i) {
        EXPECT_EQ(t.lines[i].size(), header.size()) << "line " << i;
        EXPECT_EQ(at(t.lines[i], "frame"), std::to_string(i - 1));
    }
    EXPECT_EQ(at(t.lines[1], "ms"), "12.000");
    EXPECT_EQ(at(t.lines[2], "ticks"), "3");
    EXPECT_EQ(at(t.lines[1], "swap_ms"), "4.250");
    EXPECT_EQ(at(t.lines[1], "present_ms"), "1.500");
    EXPECT_EQ(at(t.lines[1], "cpu_ms"), "7.500");
    EXPECT_EQ(at(t.lines[2], "draw_calls"), "31");
    EXPECT_EQ(at(t.lines[1], "allocations"), "-") << "not counted";
    EXPECT_EQ(at(t.lines[2], "allocations"), "12");
    EXPECT_EQ(at(t.lines[1], "notes"), "");
    EXPECT_EQ(at(t.lines[2], "notes"), "objects +2, new 3D states 1");
    EXPECT_EQ(at(t.lines[1], "heap_change_kib"), "+0") << "the first line has nothing to compare with";
    // glibc's allocator reports what it holds; a sanitizer's own reads as nothing held.
    if (std::stod(at(t.lines[1], "heap_kib")) > 0.0) {
        // Eight blocks of 1024 KiB make 8192 KiB; the allocator's own overhead may add to that.
        EXPECT_GE(std::stod(at(t.lines[2], "heap_change_kib")), 8 * 1024.0);
    }
    // CLOCK_MONOTONIC, not the wall clock: a perf profile's stamps are on it.
    timespec mono{};
    clock_gettime(CLOCK_MONOTONIC, &mono);
    const double begin = std::stod(at(t.lines[1], "begin"));
    // Whole seconds are enough here: wall-clock time counts from 1970 and would be out by far more
    // than a minute.
    EXPECT_NEAR(begin, static_cast<double>(mono.tv_sec), 60.0);
    // Both stamps have been through text, so the 12 ms between them is compared with room for
    // rounding.
    EXPECT_NEAR(std::stod(at(t.lines[1], "end")) - begin, 0.012, 1e-5);
}

// Unset gives no trace and no error, a writable path gives a trace, and a path that can't be
// opened gives no trace but an error naming it. The error string is shared, so it must still be
// empty before the last case. The variable belongs to the whole process and is unset again for
// later tests.
TEST(FrameTrace, AskedForByTheEnvironmentOnly) {
    std::string error;
    unsetenv("TIDEBITE_FRAME_LOG");
    EXPECT_EQ(app::FrameTrace::fromEnvironment(error), nullptr);
    EXPECT_EQ(error, "");
    const std::string path = testing::TempDir() + "frame_trace_env.tsv";
    setenv("TIDEBITE_FRAME_LOG", path.c_str(), 1);
    EXPECT_NE(app::FrameTrace::fromEnvironment(error), nullptr);
    EXPECT_EQ(error, "");
    setenv("TIDEBITE_FRAME_LOG", "/nonexistent/dir/frames.tsv", 1);
    EXPECT_EQ(app::FrameTrace::fromEnvironment(error), nullptr);
    EXPECT_NE(error.find("/nonexistent/dir/frames.tsv"), std::string::npos) << error;
    unsetenv("TIDEBITE_FRAME_LOG");
}

TEST(FrameTrace, NotesJoinedByCommas) {
    std::string notes;
    app::addNote(notes, "3D hidden");
    EXPECT_EQ(notes, "3D hidden");
    app::addNote(notes, "objects +3");
    EXPECT_EQ(notes, "3D hidden, objects +3");
}

}  // namespace
