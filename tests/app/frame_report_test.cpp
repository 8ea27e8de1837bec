// The benchmark summary: nearest-rank percentiles of frame times and draw calls.
#include <gtest/gtest.h>

#include "app/frame_report.h"

namespace {

TEST(FrameReport, MedianAndP99ByNearestRank) {
    std::vector<app::FrameSample> s;
    for (int i = 100; i >= 1; --i) s.push_back({static_cast<double>(i), 200 - i});  // out of order on purpose
    const app::FrameReport r = app::summarise(s);
    EXPECT_EQ(r.frames, 100);
    EXPECT_EQ(r.medianMs, 50.0);
    EXPECT_EQ(r.p99Ms, 99.0);
    EXPECT_EQ(r.worstMs, 100.0);
    EXPECT_EQ(r.medianDrawCalls, 149);  // 100..199: the 50th is 149
    EXPECT_EQ(r.maxDrawCalls, 199);

    const app::FrameReport one = app::summarise({{7.5, 3}});
    EXPECT_EQ(one.medianMs, 7.5);
    EXPECT_EQ(one.p99Ms, 7.5);
    EXPECT_EQ(app::summarise({}).frames, 0);
}

TEST(FrameReport, LaunchTimeAndMemoryAreMeasured) {
    // This test process started moments ago: not in the future, not an hour back (a
    // mix-up of clock ticks and seconds would give either).
    const double launched = app::millisecondsSinceLaunch();
    EXPECT_GE(launched, 0.0);
    EXPECT_LT(launched, 3.6e6);
    EXPECT_GT(app::peakResidentMiB(), 1.0);
}

}  // namespace
