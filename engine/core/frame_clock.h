// Turns the real time that passed between two drawn frames into whole 60 Hz frame
// ticks, the way a windowed game runs the world: the remainder waits in an
// accumulator for the next drawn frame, and the leftover fraction of a tick says how
// far to interpolate transforms between the last two ticks.
//
// After a stall (a debugger break, a slow disk, a dragged window) at most
// kMaxTicksPerFrame ticks run for one drawn frame and the rest of the stall is
// dropped, so a slow machine never falls into running ever more ticks per frame.
#pragma once

namespace eng {

class FrameClock {
public:
    static constexpr double kTickSeconds = 1.0 / 60.0;
    static constexpr int kMaxTicksPerFrame = 5;

    struct Steps {
        int ticks = 0;       // frame ticks to run now, 0..kMaxTicksPerFrame
        float alpha = 0.0f;  // 0..1: the drawn frame lies this far from the previous tick to the last
    };

    // `realSeconds`: real time since the previous call; negative counts as 0.
    Steps advance(double realSeconds);
    // Forgets the accumulated remainder (after a scene load or a pause of the loop).
    void reset() { accumulator_ = 0.0; }
    double accumulated() const { return accumulator_; }

private:
    double accumulator_ = 0.0;
};

}  // namespace eng
