#include "engine/core/frame_clock.h"

#include <algorithm>

namespace eng {

FrameClock::Steps FrameClock::advance(double realSeconds) {
    if (realSeconds > 0.0) accumulator_ += realSeconds;
    Steps s;
    // A hair under a tick is a tick: two half-tick frames of a 120 Hz display must
    // not leave 1e-18 s short of one and run it a frame late.
    constexpr double kSlack = 1e-9;
    while (accumulator_ >= kTickSeconds - kSlack && s.ticks < kMaxTicksPerFrame) {
        accumulator_ = std::max(0.0, accumulator_ - kTickSeconds);
        ++s.ticks;
    }
    // What is still more than a tick after the cap is a stall: drop it.
    if (accumulator_ >= kTickSeconds - kSlack) accumulator_ = 0.0;
    s.alpha = static_cast<float>(accumulator_ / kTickSeconds);
    return s;
}

}  // namespace eng
