// Many identical delayed steps started frame after frame (a rival's bite on every frame
// in bite range, a hunter's flash on every frame the beam sees the shark) kept as due
// times in a fixed ring instead of one timed sequence each, so that steady frames
// allocate nothing. A behaviour pushes now + delay and, at the end of its frame tick,
// takes the steps that are due: the same frames in which the sequences' steps would
// run, since sequences run after the frame ticks.
#pragma once

#include <array>
#include <cstddef>

namespace game::creatures {

template <size_t N>
class DueTimes {
public:
    // `due` in game seconds, not earlier than the last pushed one. When the ring is
    // full (N steps pending: only while game time all but stands still) the step joins
    // the last pending one.
    void push(double due) {
        if (size_ == N) {
            ++ring_[(head_ + size_ - 1) % N].count;
            return;
        }
        ring_[(head_ + size_) % N] = {due, 1};
        ++size_;
    }
    // Removes the steps due by `now` and returns how many there were.
    int takeDue(double now) {
        int taken = 0;
        while (size_ > 0 && ring_[head_].due <= now) {
            taken += ring_[head_].count;
            head_ = (head_ + 1) % N;
            --size_;
        }
        return taken;
    }
    void clear() { head_ = size_ = 0; }
    size_t pending() const { return size_; }

private:
    struct Entry {
        double due = 0.0;
        int count = 0;
    };
    std::array<Entry, N> ring_{};
    size_t head_ = 0;
    size_t size_ = 0;
};

}  // namespace game::creatures
