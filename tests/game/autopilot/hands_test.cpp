// The autopilot's hands on a bare eng::Input: the knob's finger lands first and drags,
// a depth button is held by another finger, a tap goes down and up before one frame,
// the mouse lets go of one thing before it goes down on the next, and letting go
// leaves nothing held.
#include "game/autopilot/hands.h"

#include <gtest/gtest.h>

namespace {

using game::autopilot::Control;
using game::autopilot::Hands;
using game::autopilot::Intent;
using game::autopilot::Perception;

Perception screen() {
    Perception p;
    p.screen = {800, 480};
    p.knobShown = true;
    p.knob = {96, 96};
    p.knobSide = 64;
    p.controls = {{"Player Controls/UpButton", {580, 130, 60, 60}, true},
                  {"Player Controls/AttackButton", {680, 50, 80, 80}, true}};
    return p;
}

Intent steer(glm::vec2 stick, int depth = 0, const char* tap = "") {
    Intent in;
    in.hold = true;
    in.stick = stick;
    in.depth = depth;
    in.tap = tap;
    return in;
}

TEST(Hands, TouchKeepsTheKnobsFingerFirstAndDragsIt) {
    eng::Input input;
    Hands hands(eng::Pointer::Touch);
    Perception p = screen();
    hands.apply(steer({0, 1}, +1), p, input);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].fingerId, Hands::kKnobFinger);
    EXPECT_EQ(input.touches()[0].position, p.knob) << "it lands on the knob";
    EXPECT_EQ(input.touches()[1].position, glm::vec2(610, 160)) << "the rise button's centre";
    input.endFrame();

    // The knob follows the finger; the drag goes past its reach, straight up here.
    p.knob = {96, 120};
    hands.apply(steer({0, 1}), p, input);
    EXPECT_EQ(input.touches()[0].position, glm::vec2(96, 96 + Hands::kDrag * 480));
    EXPECT_EQ(input.touches()[1].phase, eng::TouchPhase::Ended) << "the rise button let go";
    input.endFrame();

    // A tap lands and lifts before the frame: pressed, then released, on the control.
    hands.apply(steer({1, 0}, 0, "AttackButton"), p, input);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_TRUE(input.touches()[1].landed);
    EXPECT_EQ(input.touches()[1].phase, eng::TouchPhase::Ended);
    EXPECT_EQ(input.touches()[1].position, glm::vec2(720, 90));
    input.endFrame();

    // The game put the knob back without the finger: it lifts, to land on it again.
    p.knob = {96, 96};
    hands.apply(steer({1, 0}), p, input);
    EXPECT_EQ(input.touches()[0].phase, eng::TouchPhase::Ended);
    input.endFrame();
    hands.apply(steer({1, 0}), p, input);
    EXPECT_EQ(input.touches()[0].position, p.knob);

    hands.letGo(input);
    input.endFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Hands, TheMouseLetsGoOfTheKnobBeforeItClicks) {
    eng::Input input;
    Hands hands(eng::Pointer::Mouse);
    Perception p = screen();
    hands.apply(steer({0, 1}), p, input);
    EXPECT_TRUE(input.mouseButtonDown());
    EXPECT_EQ(input.mousePosition(), p.knob);
    input.endFrame();
    hands.apply(steer({0, 1}), p, input);
    EXPECT_TRUE(input.mouseButtonHeld());
    EXPECT_EQ(input.mousePosition(), glm::vec2(96, 96 + Hands::kDrag * 480));
    input.endFrame();

    // A click: first the knob is let go, then the button goes down and up on the control.
    hands.apply(steer({0, 1}, 0, "AttackButton"), p, input);
    EXPECT_TRUE(input.mouseButtonUp());
    EXPECT_FALSE(input.mouseButtonDown());
    input.endFrame();
    hands.apply(steer({0, 1}), p, input);
    EXPECT_TRUE(input.mouseButtonDown());
    EXPECT_TRUE(input.mouseButtonUp());
    EXPECT_EQ(input.mousePosition(), glm::vec2(720, 90));
    input.endFrame();

    // A depth button is held, never clicked: down on one tick, kept down.
    hands.apply(steer({0, 1}, +1), p, input);
    EXPECT_TRUE(input.mouseButtonDown());
    EXPECT_FALSE(input.mouseButtonUp());
    EXPECT_EQ(input.mousePosition(), glm::vec2(610, 160));
    input.endFrame();
    hands.letGo(input);
    EXPECT_TRUE(input.mouseButtonUp());
    EXPECT_FALSE(input.mouseButtonHeld());
}

}  // namespace
