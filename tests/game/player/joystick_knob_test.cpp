// The speed bands both joysticks steer by: the knob distance is a float and the band
// bounds are doubles, so the float nearest each bound falls on the side its exact
// value lies on (0.04f is below 0.04, 0.07f is above 0.07). Backing up is always slow.
#include <cmath>

#include <gtest/gtest.h>

#include "game/player/joystick_knob.h"

namespace {

using game::SpeedBand;

TEST(JoystickKnob, SpeedBandEdgesInSinglePrecision) {
    struct Case {
        float distance;
        bool movingBackward;
        SpeedBand band;
        int32_t swimClip;
    };
    const Case cases[] = {
        {0.0f, false, SpeedBand::Slow, 2},
        {0.04f, false, SpeedBand::Slow, 2},  // 0.0399999991
        {std::nextafter(0.04f, 1.0f), false, SpeedBand::Near, 0},
        {0.05f, false, SpeedBand::Near, 0},
        {std::nextafter(0.07f, 0.0f), false, SpeedBand::Near, 0},
        {0.07f, false, SpeedBand::Far, 1},  // 0.0700000003
        {0.5f, false, SpeedBand::Far, 1},
        {0.05f, true, SpeedBand::Slow, 2},
        {0.5f, true, SpeedBand::Slow, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " backward " << c.movingBackward);
        const SpeedBand band = game::speedBand(c.distance, c.movingBackward);
        EXPECT_EQ(band, c.band);
        EXPECT_EQ(game::swimClipIndex(band), c.swimClip);
    }
}

}  // namespace
