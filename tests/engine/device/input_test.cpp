// Input state across frames: touch phases, mouse and key "this frame" flags.
#include <gtest/gtest.h>

#include "engine/device/input.h"

namespace {

using eng::Input;
using eng::TouchPhase;

// An ended touch stays listed until the next endFrame. Finger 7 lifts in the frame finger 3 lands,
// so the list holds 7 as Ended at index 0 and 3 as Began at index 1; endFrame then drops 7 and
// finger 3 moves up to index 0.
TEST(Input, TouchGoesThroughItsPhasesAndLeavesAfterTheFrameItEnded) {
    Input in;
    in.touchDown(7, {10, 20});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches()[0].fingerId, 7);
    in.endFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_TRUE(in.touchMove(7, {15, 25}));
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(15, 25));
    in.endFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    in.touchDown(3, {1, 1});  // second finger, after the first
    EXPECT_TRUE(in.touchUp(7, {16, 26}));
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);
    EXPECT_FALSE(in.touchMove(7, {0, 0})) << "an ended finger cannot move";
    in.endFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 3);
    // Lifting a finger that is not down reports false; no touch with id 99 was ever started.
    EXPECT_FALSE(in.touchUp(99, {0, 0}));
}

// Began outranks Moved within one frame, so code that looks once per frame still sees the landing,
// while the position already follows the later moves.
TEST(Input, TouchMovedInTheFrameItBeganStaysBegan) {
    Input in;
    in.touchDown(1, {0, 0});
    in.touchMove(1, {5, 5});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    in.touchDown(1, {6, 6});  // the same finger again: a move
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(6, 6));
}

TEST(Input, MouseAndKeysTellWentDownFromHeld) {
    Input in;
    in.mouseMove({30, 40});
    in.mousePress();
    EXPECT_TRUE(in.mouseButtonDown());
    EXPECT_TRUE(in.mouseButtonHeld());
    EXPECT_FALSE(in.mouseButtonUp());
    in.endFrame();
    EXPECT_FALSE(in.mouseButtonDown());
    EXPECT_TRUE(in.mouseButtonHeld());
    // A second press without a release between must not raise the down flag again, or one long
    // hold would count as two clicks.
    in.mousePress();
    EXPECT_FALSE(in.mouseButtonDown()) << "already held";
    in.mouseRelease();
    EXPECT_TRUE(in.mouseButtonUp());
    EXPECT_FALSE(in.mouseButtonHeld());
    in.endFrame();
    EXPECT_FALSE(in.mouseButtonUp());
    // The position outlives the press, the release and both endFrame calls; only the button's down
    // and up flags are per frame.
    EXPECT_EQ(in.mousePosition(), glm::vec2(30, 40));

    in.keyPress(eng::Key::Space);
    EXPECT_TRUE(in.keyDown(eng::Key::Space));
    EXPECT_TRUE(in.keyHeld(eng::Key::Space));
    EXPECT_FALSE(in.keyDown(eng::Key::Back));
    in.endFrame();
    EXPECT_FALSE(in.keyDown(eng::Key::Space));
    EXPECT_TRUE(in.keyHeld(eng::Key::Space));
    in.keyPress(eng::Key::Space);
    EXPECT_FALSE(in.keyDown(eng::Key::Space)) << "a held key does not go down again";
    in.keyRelease(eng::Key::Space);
    EXPECT_FALSE(in.keyHeld(eng::Key::Space));
}

TEST(Input, ParsesKeyPlatformAndPointerNames) {
    eng::Key key{};
    EXPECT_TRUE(eng::parseKey("back", key));
    EXPECT_EQ(key, eng::Key::Back);
    // Key names are matched by exact case, so "Back" is refused where "back" was accepted.
    EXPECT_FALSE(eng::parseKey("Back", key));
    eng::Platform p{};
    // Each value is turned into its name and parsed back, so a name changed on one side only fails
    // here.
    for (eng::Platform want : {eng::Platform::Android, eng::Platform::IPhone, eng::Platform::Other}) {
        EXPECT_TRUE(eng::parsePlatform(eng::platformName(want), p));
        EXPECT_EQ(p, want);
    }
    EXPECT_FALSE(eng::parsePlatform("ios", p));
    eng::Pointer pointer{};
    for (eng::Pointer want : {eng::Pointer::Touch, eng::Pointer::Mouse}) {
        EXPECT_TRUE(eng::parsePointer(eng::pointerName(want), pointer));
        EXPECT_EQ(pointer, want);
    }
    EXPECT_FALSE(eng::parsePointer("finger", pointer));
    // A new Input reports Touch as its pointer until told otherwise.
    EXPECT_EQ(eng::Input().pointer(), eng::Pointer::Touch);
}

}  // namespace
