#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Loop {
    double hz;           // what the display says
    double workSeconds;  // events, ticks and drawing of one frame
    bool vsync;          // the swap waits for the display's next refresh
    bool resting;
};

// Plays `frames` frames through the pacer and returns the seconds between the
// beginnings of consecutive frames.
std::vector<double> play(const Loop& loop, int frames) {
    app::FramePacer pacer;
    pacer.setDisplayHz(loop.hz);
    const double refresh = 1.0 / pacer.displayHz();
    std::vector<double> gaps;
    double begin = 0.0, lastBegin = 0.0;
    for (int i = 0; i < frames; ++i) {
        double now = begin + loop.workSeconds;
        if (loop.vsync) now = std::ceil(now / refresh - 1e-9) * refresh;  // the swap waits
        const double wait = pacer.afterFrame(now, loop.resting);
        EXPECT_GE(wait, 0.0);
        if (i > 1) gaps.push_back(begin - lastBegin);  // the first frame sets the rhythm
        lastBegin = begin;
        begin = now + wait;
    }
    return gaps;
}

double mean(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v) s += x;
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

TEST(FramePacer, NeverFasterThanTheDisplayAndRestingAtThirty) {
    struct Case {
        const char* what;
        Loop loop;
        double expectedHz;
    };
    const Case cases[] = {
        {"no vsync, light frames, 60 Hz", {60, 0.004, false, false}, 60},
        {"no vsync, light frames, 144 Hz", {144, 0.002, false, false}, 144},
        {"vsync honoured", {60, 0.004, true, false}, 60},
        {"resting without vsync", {60, 0.004, false, true}, 30},
        {"resting on a 144 Hz display", {144, 0.002, false, true}, 30},
        {"resting with vsync", {60, 0.004, true, true}, 30},
        {"a display slower than the resting rate", {24, 0.004, false, true}, 24},
        {"unknown rate counts as 60", {0, 0.004, false, false}, 60},
        {"frames slower than the display are not held back", {60, 0.025, false, false}, 40},
    };
    for (const Case& c : cases) {
        const std::vector<double> gaps = play(c.loop, 240);
        EXPECT_NEAR(1.0 / mean(gaps), c.expectedHz, c.expectedHz * 0.01) << c.what;
        for (double g : gaps) EXPECT_GE(g, 1.0 / c.expectedHz - 1e-3) << c.what;
    }
}

TEST(FramePacer, ALateFrameIsNotMadeUpFor) {
    app::FramePacer pacer;
    pacer.setDisplayHz(60);
    EXPECT_DOUBLE_EQ(pacer.afterFrame(1.000, false), 0.0);  // the first frame: no rhythm yet
    EXPECT_NEAR(pacer.afterFrame(1.005, false), 1.0 / 60 - 0.005, 1e-9);
    // A stall of 100 ms: the next frame begins at once...
    EXPECT_DOUBLE_EQ(pacer.afterFrame(1.2, false), 0.0);
    // ...and the one after it a whole period after that, not sooner to catch up.
    EXPECT_NEAR(pacer.afterFrame(1.204, false), 1.0 / 60 - 0.004, 1e-9);
}

TEST(FramePacer, ResetAndAClockThatGoesBack) {
    app::FramePacer pacer;
    pacer.setDisplayHz(60);
    pacer.afterFrame(10.0, false);
    pacer.afterFrame(10.001, false);
    // The clock read earlier than before: never a wait longer than one period.
    EXPECT_LE(pacer.afterFrame(5.0, false), 1.0 / 60 + 1e-12);
    pacer.reset();
    EXPECT_DOUBLE_EQ(pacer.afterFrame(20.0, true), 0.0);
}

TEST(FramePacer, AbsurdRatesCountAsSixty) {
    for (double hz : {0.0, -5.0, 5.0, 1e9, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()}) {
        app::FramePacer pacer;
        pacer.setDisplayHz(hz);
        EXPECT_DOUBLE_EQ(pacer.displayHz(), app::FramePacer::kDefaultHz) << hz;
    }
    app::FramePacer pacer;
    pacer.setDisplayHz(75);
    EXPECT_DOUBLE_EQ(pacer.displayHz(), 75.0);
}

// A resting loop whose every frame would show a moved 3D view: the pictures drawn come
// at the background's rate on an even beat, the frames between them keep the last one.
TEST(FramePacer, AMovingBackgroundIsDrawnAtItsOwnRate) {
    struct Case {
        const char* what;
        double jitter;  // how early or late a resting frame may begin
    };
    for (const Case& c : {Case{"steady frames", 0.0}, Case{"frames up to 3 ms early or late", 0.003}}) {
        app::FramePacer pacer;
        pacer.setDisplayHz(60);
        double begin = 100.0, lastDrawn = -1.0;
        int drawn = 0;
        std::vector<double> gaps;
        for (int i = 0; i < 300; ++i) {  // ten seconds at the resting rate
            const double now = begin + ((i % 3) - 1) * c.jitter;
            if (pacer.backgroundDue(now)) {
                if (lastDrawn >= 0.0) gaps.push_back(now - lastDrawn);
                pacer.noteDrawn(now);
                lastDrawn = now;
                ++drawn;
            }
            begin += 1.0 / app::FramePacer::kRestingHz;
        }
        EXPECT_NEAR(drawn / 10.0, app::FramePacer::kBackgroundHz, 0.5) << c.what;
        for (double g : gaps) EXPECT_GE(g, 1.0 / app::FramePacer::kRestingHz) << c.what;
    }
}

TEST(FramePacer, ABackgroundIsDueAtFirstAfterAResetAndWhenTheClockGoesBack) {
    app::FramePacer pacer;
    EXPECT_TRUE(pacer.backgroundDue(5.0));
    pacer.noteDrawn(5.0);
    EXPECT_FALSE(pacer.backgroundDue(5.01));
    EXPECT_TRUE(pacer.backgroundDue(4.0));  // read earlier than the last picture
    pacer.reset();
    EXPECT_TRUE(pacer.backgroundDue(5.01));
}

// The moving 3D view at rest: at most kRestingViewLines lines, shaped as the drawable (so
// the picture stretched over it keeps its proportions), never larger than the drawable.
TEST(FramePacer, TheRestingViewIsSmallerAndShapedAsTheDrawable) {
    struct Case {
        glm::ivec2 drawable, expected;
    };
    const int lines = app::kRestingViewLines;
    const Case cases[] = {
        {{1280, 720}, {lines * 16 / 9, lines}},
        {{1920, 1080}, {lines * 16 / 9, lines}},
        {{2400, 1080}, {800, lines}},  // a tall phone held sideways
        {{1080, 2400}, {162, lines}},  // and upright
        {{800, 480}, {600, lines}},    // a script's screen
        {{640, lines}, {640, lines}},  // already small enough
        {{320, 180}, {320, 180}},      // smaller: drawn as it is
        {{1, 5000}, {1, lines}},       // never narrower than a pixel
    };
    for (const Case& c : cases) {
        const glm::ivec2 got = app::restingViewSize(c.drawable);
        EXPECT_EQ(got, c.expected) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_LE(got.y, c.drawable.y);
        EXPECT_LE(got.x, c.drawable.x);
    }
}

}  // namespace
