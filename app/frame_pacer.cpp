#include "app/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// A wait this short is not worth a sleep: the scheduler would overshoot it.
constexpr double kShortestWait = 0.0005;
}  // namespace

void FramePacer::setDisplayHz(double hz) {
    displayHz_ = (std::isfinite(hz) && hz >= 20.0 && hz <= 1000.0) ? hz : kDefaultHz;
}

double FramePacer::afterFrame(double now, bool resting) {
    const double period = 1.0 / (resting ? std::min(displayHz_, kRestingHz) : displayHz_);
    // due_ is when the frame just swapped was due to begin; the next is due one period
    // later. A swap that waits for the display returns about then, so the wait is
    // nothing; a frame that came late is not made up for: the next begins now.
    double next = started_ ? due_ + period : now;
    if (next < now) next = now;
    if (next - now > period) next = now + period;  // the clock went back, or the rate fell
    started_ = true;
    due_ = next;
    const double wait = next - now;
    return wait < kShortestWait ? 0.0 : wait;
}

glm::ivec2 restingViewSize(glm::ivec2 drawable) {
    if (drawable.x <= 0 || drawable.y <= kRestingViewLines) return drawable;
    const long width = std::lround(static_cast<double>(drawable.x) * kRestingViewLines / drawable.y);
    return {static_cast<int>(std::clamp(width, 1L, static_cast<long>(drawable.x))), kRestingViewLines};
}

bool FramePacer::backgroundDue(double now) const {
    // Resting frames come about 1 / kRestingHz apart, a little early or late: a picture
    // falls due within a quarter of one of them, so the background keeps an even beat.
    constexpr double kSlack = 0.25 / kRestingHz;
    return !drawnAny_ || now < drawn_ || now - drawn_ >= 1.0 / kBackgroundHz - kSlack;
}

}  // namespace app
