#include <gtest/gtest.h>

#include "engine/core/frame_clock.h"

namespace {

using eng::FrameClock;

// Real time between drawn frames -> whole ticks now and the fraction left over.
TEST(FrameClock, TurnsRealTimeIntoWholeTicksAndCarriesTheRest) {
    struct Case {
        const char* what;
        std::vector<double> frames;  // seconds between drawn frames
        int ticks;                   // ticks of the last frame
        float alpha;                 // its leftover fraction
    };
    const double t = FrameClock::kTickSeconds;
    const Case cases[] = {
        {"a 60 Hz display runs one tick a frame", {t, t, t}, 1, 0.0f},
        {"a 120 Hz display ticks every other frame", {t / 2, t / 2}, 1, 0.0f},
        {"half a tick waits for the next frame", {t / 2}, 0, 0.5f},
        {"a 144 Hz remainder carries over", {t * 0.4, t * 0.4, t * 0.4}, 1, 0.2f},
        {"a stall runs at most five ticks", {t * 40}, FrameClock::kMaxTicksPerFrame, 0.0f},
        {"time going backwards counts as none", {-1.0}, 0, 0.0f},
    };
    for (const Case& c : cases) {
        FrameClock clock;
        FrameClock::Steps s;
        for (double dt : c.frames) s = clock.advance(dt);
        EXPECT_EQ(s.ticks, c.ticks) << c.what;
        EXPECT_NEAR(s.alpha, c.alpha, 1e-4) << c.what;
    }
}

TEST(FrameClock, AfterAStallTheNextFrameRunsNormally) {
    FrameClock clock;
    clock.advance(3.0);  // three seconds lost in a debugger
    EXPECT_EQ(clock.advance(FrameClock::kTickSeconds).ticks, 1);
    EXPECT_LT(clock.accumulated(), FrameClock::kTickSeconds);
}

}  // namespace
