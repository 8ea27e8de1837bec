// The speed bands both joysticks steer by: the knob distance is a float and the band
// bounds are doubles, so the float nearest each bound falls on the side its exact
// value lies on (0.04f is below 0.04, 0.07f is above 0.07). Backing up is always slow.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/widgets/widgets.h"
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

// The grab area: the knob's rectangle, and a circle as wide as its longer side (never
// under the least grab radius), so a knob squeezed by a narrow or tiny screen is still
// easy to grab. At the design size the square knob alone decides.
TEST(JoystickKnob, GrabAreaIsTheKnobOrACircleAsWideAsItsLongerSide) {
    struct Case {
        const char* what;
        int screenWidth, screenHeight;
        eng::Rect inset;  // the knob's pixel rectangle as the screen scaled it
        glm::vec2 pixel;
        bool grabs;
    };
    // Knob rest at (0.12, 0.2) of the screen.
    const Case cases[] = {
        {"design size, centre", 800, 480, {-32, -32, 64, 64}, {96, 96}, true},
        {"design size, rectangle corner", 800, 480, {-32, -32, 64, 64}, {128, 128}, true},
        {"design size, just right of the rectangle", 800, 480, {-32, -32, 64, 64}, {128.5f, 96}, false},
        {"portrait, beside the narrow knob, within its height",
         360,
         640,
         {-14.4f, -42.7f, 28.8f, 85.3f},
         {43.2f + 40, 128},
         true},
        {"portrait, beyond half its height",
         360,
         640,
         {-14.4f, -42.7f, 28.8f, 85.3f},
         {43.2f + 44, 128},
         false},
        {"tiny window, within the least grab radius",
         240,
         144,
         {-9.6f, -9.6f, 19.2f, 19.2f},
         {28.8f + 23, 28.8f},
         true},
        {"tiny window, beyond it", 240, 144, {-9.6f, -9.6f, 19.2f, 19.2f}, {28.8f + 25, 28.8f}, false},
    };
    eng::World world;
    eng::GameObject* knob = world.createObject("Joystick");
    knob->setPosition({0.12f, 0.2f, 0.0f});
    auto* image = knob->addComponent<eng::ScreenImage>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->pixelInset = c.inset;
        EXPECT_EQ(game::onKnob(knob, c.pixel, c.screenWidth, c.screenHeight), c.grabs);
    }
    EXPECT_FALSE(game::onKnob(nullptr, {96, 96}, 800, 480));
    EXPECT_FALSE(game::onKnob(world.createObject("No Image"), {0, 0}, 800, 480));
}

}  // namespace
