// Keyboard and controller steering as a virtual finger (or mouse) on the joystick knob.
#include <gtest/gtest.h>

#include "engine/device/virtual_stick.h"

namespace {

using eng::VirtualStick;

TEST(VirtualStick, LandsOnTheKnobThenSteersThenLifts) {
    eng::Input in;
    VirtualStick stick;
    const glm::vec2 rest{96, 96};
    stick.update(in, {1, 0}, rest, 40);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, VirtualStick::kFingerId);
    EXPECT_EQ(in.touches()[0].phase, eng::TouchPhase::Began);
    EXPECT_EQ(in.touches()[0].position, rest) << "it first lands where the joystick can grab it";
    in.endFrame();

    stick.update(in, {3, 4}, rest, 40);  // longer than 1: a full deflection up and right
    EXPECT_EQ(in.touches()[0].phase, eng::TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].position, rest + glm::vec2(24, 32));
    in.endFrame();

    stick.update(in, {0.1f, 0.1f}, rest, 40);  // inside the dead zone: let go
    EXPECT_EQ(in.touches()[0].phase, eng::TouchPhase::Ended);
    in.endFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(stick.down());
}

TEST(VirtualStick, AMouseGripPressesOnTheKnobDragsAndLetsGoOfTheButton) {
    eng::Input in;
    VirtualStick stick;
    const glm::vec2 rest{96, 96};
    stick.update(in, {0, 1}, rest, 40, VirtualStick::Grip::Mouse);
    EXPECT_EQ(in.touchCount(), 0) << "a knob that follows the mouse gets no finger";
    EXPECT_TRUE(in.mouseButtonDown());
    EXPECT_EQ(in.mousePosition(), rest);
    in.endFrame();

    // The grip stays the one the hold began with, whatever the later frames ask for.
    stick.update(in, {-1, 0}, rest, 40, VirtualStick::Grip::Finger);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.mouseButtonHeld());
    EXPECT_EQ(in.mousePosition(), rest + glm::vec2(-40, 0));
    in.endFrame();

    stick.release(in);
    EXPECT_TRUE(in.mouseButtonUp());
    EXPECT_FALSE(in.mouseButtonHeld());
    EXPECT_FALSE(stick.down());
}

TEST(VirtualStick, ADriftingControllerStickAtRestTouchesNothing) {
    eng::Input in;
    VirtualStick stick;
    stick.update(in, {0.12f, -0.1f}, {50, 50}, 40);
    EXPECT_EQ(in.touchCount(), 0);
    stick.release(in);  // nothing down: nothing happens
    EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace
