// The mouse variant's touch mode, which the scenario driver cannot reach (it runs as
// platform "other"): on Android the hold is rebuilt from the touches on every tick and
// ends when the holding finger's touch ends; on iPhone a running jump or attack wait
// falls back to pointer mode.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/core/world.h"
#include "engine/device/input.h"
#include "engine/scene/scene_library.h"
#include "game/player/player_joy_stick_mouse.h"

namespace {

using game::PlayerJoyStickMouse;

class MouseTouchMode : public ::testing::Test {
protected:
    void load(eng::Platform platform) {
        eng::WorldServices services;
        services.scenes = &library;
        world = std::make_unique<eng::World>(std::move(services));
        eng::input(*world).setPlatform(platform);
        std::string error;
        ASSERT_TRUE(world->loadSceneNow("MouseTest", error)) << error;
        world->runFrame();
        knob = world->find("MouseJoystick");
        ASSERT_NE(knob, nullptr);
        joystick = knob->getComponent<PlayerJoyStickMouse>();
        shark = world->find("Player");
        anim = shark->getComponent<eng::Animation>();
    }

    eng::SceneLibrary library{TIDEBITE_SOURCE_SCENES};
    std::unique_ptr<eng::World> world;
    eng::GameObject* knob = nullptr;
    eng::GameObject* shark = nullptr;
    eng::Animation* anim = nullptr;
    PlayerJoyStickMouse* joystick = nullptr;
};

TEST_F(MouseTouchMode, AndroidHoldsWhileAFingerIsOnTheKnobAndLetsGoWhenItLifts) {
    load(eng::Platform::Android);
    eng::Input& in = eng::input(*world);
    in.touchDown(3, {100, 90});  // on the knob (centre 96, 96)
    world->runFrame();
    EXPECT_TRUE(joystick->isJoyStickTouched);
    EXPECT_EQ(joystick->fingerId, 3);
    EXPECT_EQ(joystick->TouchPosition, glm::vec3(100, 90, 0));
    // The knob follows TouchPosition, not the pointer (which sits at 0, 0).
    EXPECT_NEAR(knob->position().x, 100.0f / 800.0f, 1e-6);
    EXPECT_NEAR(knob->position().y, 90.0f / 480.0f, 1e-6);
    EXPECT_EQ(anim->currentClip(), "Swim");

    // Sliding off the knob image leaves it free for the tick, knob not put back.
    in.touchMove(3, {300, 300});
    world->runFrame();
    EXPECT_FALSE(joystick->isJoyStickTouched);
    EXPECT_NEAR(knob->position().x, 100.0f / 800.0f, 1e-6);

    in.touchMove(3, {96, 96});
    world->runFrame();
    ASSERT_TRUE(joystick->isJoyStickTouched);
    in.touchUp(3, {96, 96});
    world->runFrame();
    EXPECT_FALSE(joystick->isJoyStickTouched);
    EXPECT_EQ(joystick->fingerId, -1);
    EXPECT_EQ(knob->position(), joystick->joystickOrigionalpos);
    EXPECT_EQ(anim->currentClip(), "idle");
}

TEST_F(MouseTouchMode, AndroidPointerPastTheQuarterLineLetsGo) {
    load(eng::Platform::Android);
    eng::input(*world).mouseMove({200, 10});  // the quarter line of 800 pixels
    eng::input(*world).touchDown(0, {96, 96});
    world->runFrame();
    EXPECT_FALSE(joystick->isJoyStickTouched);
    EXPECT_EQ(knob->position(), joystick->joystickOrigionalpos);
    eng::input(*world).mouseMove({199, 10});
    world->runFrame();
    EXPECT_TRUE(joystick->isJoyStickTouched);
}

TEST_F(MouseTouchMode, IPhoneUsesThePointerWhileAJumpRuns) {
    load(eng::Platform::IPhone);
    eng::Input& in = eng::input(*world);
    joystick->startSequence(joystick->call_jump_animation());
    ASSERT_TRUE(joystick->isJumping);
    in.touchDown(0, {96, 96});
    world->runFrame();
    EXPECT_FALSE(joystick->isJoyStickTouched) << "a touch on the knob does not hold it in pointer mode";
    in.mouseMove({96, 96});
    in.mousePress();
    world->runFrame();
    EXPECT_TRUE(joystick->isJoyStickTouched);
    EXPECT_EQ(anim->currentClip(), "jump") << "no swim clip while jumping";

    for (int i = 0; i < 130 && joystick->isJumping; ++i) world->runFrame();
    ASSERT_FALSE(joystick->isJumping);
    in.touchUp(0, {96, 96});
    world->runFrame();  // touch mode again: the ended touch lets go
    EXPECT_FALSE(joystick->isJoyStickTouched);
    EXPECT_EQ(joystick->fingerId, -1);
}

}  // namespace
