// The benchmark summary: nearest-rank percentiles of frame times, draw calls, triangles and parts.
#include <gtest/gtest.h>

#include "app/frame_report.h"

namespace {

TEST(FrameReport, MedianAndP99ByNearestRank) {
    std::vector<app::FrameSample> s;
    // Out of order on purpose, and the swap times in the opposite order to the frames.
    for (int i = 100; i >= 1; --i)
        s.push_back(
            {static_cast<double>(i), 200 - i, 0.1 * (101 - i), 1000 * ((i * 37) % 100), (i * 53) % 100});
    const app::FrameReport r = app::summarise(s);
    EXPECT_EQ(r.frames, 100);
    EXPECT_EQ(r.medianMs, 50.0);
    EXPECT_EQ(r.p99Ms, 99.0);
    EXPECT_EQ(r.worstMs, 100.0);
    EXPECT_EQ(r.medianDrawCalls, 149);  // 100..199: the 50th is 149
    EXPECT_EQ(r.maxDrawCalls, 199);
    EXPECT_DOUBLE_EQ(r.medianPresentMs, 5.0);  // its own 50th, not the median frame's 5.1
    // 37 and 100 share no factor, so the triangle counts are 0..99 thousand in a shuffled order.
    EXPECT_EQ(r.medianTriangles, 49000);
    EXPECT_EQ(r.maxTriangles, 99000);
    // Each count is ranked on its own: instances shuffled 0..99.
    EXPECT_EQ(r.medianInstances, 49);
    EXPECT_EQ(r.maxInstances, 99);

    EXPECT_EQ(r.countedFrames, 0) << "no frame's allocations were counted";

    const app::FrameReport one = app::summarise({{7.5, 3}});
    EXPECT_EQ(one.medianMs, 7.5);
    EXPECT_EQ(one.p99Ms, 7.5);
    EXPECT_EQ(app::summarise({}).frames, 0);
}

// Allocations per frame: the median and how many frames allocated at all, over the
// frames that were counted only.
TEST(FrameReport, AllocationsOverTheCountedFrames) {
    struct Case {
        std::vector<int> allocations;
        int median, allocating, counted;
    };
    const Case cases[] = {
        {{-1, -1}, 0, 0, 0},
        {{0, 0, 0, 0}, 0, 0, 4},
        {{-1, 300, 0, 0, 5, 0}, 0, 2, 5},
        {{9, 3, -1, 7}, 7, 3, 3},
    };
    for (const Case& c : cases) {
        std::vector<app::FrameSample> s;
        for (size_t i = 0; i < c.allocations.size(); ++i) {
            app::FrameSample f{static_cast<double>(c.allocations.size() - i)};
            f.allocations = c.allocations[i];
            s.push_back(f);
        }
        const app::FrameReport r = app::summarise(s);
        SCOPED_TRACE(testing::PrintToString(c.allocations));
        EXPECT_EQ(r.medianAllocations, c.median);
        EXPECT_EQ(r.allocatingFrames, c.allocating);
        EXPECT_EQ(r.countedFrames, c.counted);
        EXPECT_EQ(r.frames, static_cast<int>(c.allocations.size()));
    }
}

TEST(FrameReport, LaunchTimeAndMemoryAreMeasured) {
    // This test process started moments ago: not in the future, not an hour back (a
    // mix-up of clock ticks and seconds would give either).
    const double launched = app::millisecondsSinceLaunch();
    EXPECT_GE(launched, 0.0);
    EXPECT_LT(launched, 3.6e6);
    EXPECT_GT(app::peakResidentMiB(), 1.0);
}

// The start-up breakdown lists the phases in order, each no earlier than the one
// before, with its memory read (the resident size is never above what the peak
// will have been by the next mark).
TEST(FrameReport, StartupPhasesAreListedInOrderWithTheirMemory) {
    const size_t before = app::startupMarks().size();
    app::markStartup("first phase");
    std::vector<char> touched(8 << 20, 1);  // 8 MiB made resident between the marks
    app::markStartup("second phase");
    const std::vector<app::StartupMark>& marks = app::startupMarks();
    ASSERT_EQ(marks.size(), before + 2);
    const app::StartupMark &a = marks[before], &b = marks[before + 1];
    EXPECT_LE(a.milliseconds, b.milliseconds);
    EXPECT_GT(a.residentMiB, 1.0);
    EXPECT_GE(b.peakMiB, a.peakMiB);
    EXPECT_GE(b.residentMiB, a.residentMiB + 7.0) << "the pages touched in between count";
    const std::string text = app::startupText();
    EXPECT_EQ(text.rfind("start-up:", 0), 0u) << text;
    EXPECT_LT(text.find("first phase "), text.find("second phase ")) << text;
    EXPECT_NE(text.find(" MiB"), std::string::npos) << text;
    EXPECT_EQ(touched[touched.size() / 2], 1);
}

// A small smaps: a library in two mappings (one relocated, so partly anonymous), a
// file with a blank in its name, the heap, nameless and bracketed anonymous mappings.
TEST(FrameReport, ResidentMemoryBrokenDownByMapping) {
    const std::string smaps =
        "7f0000000000-7f0000100000 r-xp 00000000 fe:00 11 /usr/lib/libbig.so.1\n"
        "Size:               1024 kB\n"
        "Rss:                3072 kB\n"
        "Anonymous:             0 kB\n"
        "7f0000100000-7f0000200000 rw-p 00100000 fe:00 11 /usr/lib/libbig.so.1\n"
        "Rss:                1024 kB\n"
        "Anonymous:          1024 kB\n"
        "7f0000300000-7f0000400000 rw-s 00000000 00:01 12 /SYSV00000000 (deleted)\n"
        "Rss:                2048 kB\n"
        "7f0000400000-7f0000500000 r--p 00000000 fe:00 13 /usr/lib/libsmall.so\n"
        "Rss:                 512 kB\n"
        "7f0000500000-7f0000600000 r--p 00000000 fe:00 14 /usr/lib/libtiny.so\n"
        "Rss:                 256 kB\n"
        "55d000000000-55d000100000 rw-p 00000000 00:00 0                          [heap]\n"
        "Rss:                5120 kB\n"
        "7f0000600000-7f0000700000 rw-p 00000000 00:00 0 \n"
        "Rss:                1536 kB\n"
        "7ffd00000000-7ffd00100000 rw-p 00000000 00:00 0                          [stack]\n"
        "Rss:                 512 kB\n";
    EXPECT_EQ(
        app::residentBreakdown(smaps),
        "resident 13.8 MiB: mapped files 6.8 (libbig.so.1 4.0, SYSV00000000 (deleted) 2.0, libsmall.so 0.5, "
        "others 0.2), heap 5.0, other anonymous 2.0");
    EXPECT_EQ(app::residentBreakdown(""),
              "resident 0.0 MiB: mapped files 0.0 (others 0.0), heap 0.0, other anonymous 0.0");
    EXPECT_NE(app::residentBreakdownNow().find("heap"), std::string::npos);
}

}  // namespace
