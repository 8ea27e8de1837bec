// The touch joystick that steers the player shark, on the joystick knob (an object
// with an eng::ScreenImage in the left quarter of the screen).
//
// Screen space: the knob's position is in screen fractions (x 0..1 from the left,
// y 0..1 from the bottom, z carried along); touches arrive in pixels and are divided
// by the screen's size in pixels. While a finger holds the knob it follows the finger
// within maxJoyDelta of its rest position; the offset turns the shark about its
// vertical axis (degrees per tick, not scaled by frame time) and moves it through its
// character controller (world units per second of game time).
//
// The knob geometry, placement and speed bands are shared with PlayerJoyStickMouse
// (game/player/joystick_knob.h), as are the clip lists and clip helpers
// (game/player/joystick_shark.h); the speeds, turning, movement and clip rules here
// are this joystick's own.
//
// It also owns the jump and attack entry points and their timed sequences, bound to
// the on-screen jump and attack buttons by the scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/collider.h"
#include "game/player/audio_script.h"
#include "game/player/joystick_knob.h"
#include "game/player/joystick_state.h"

namespace game {

class PlayerJoyStick : public JoystickState {
public:
    PlayerJoyStick() : JoystickState(2) {}
    // Of the shared state: speed is 3 or 5 once steered; isJoyStickTouched is Held
    // (true) or Free; jumpAnimation is informational only; once is cleared at each
    // tick's start; the idle rotation runs 2, 1, 2, 1, ...

    eng::ObjectRef waterfall;         // effect hidden by the attack sequences (scene)
    int32_t touchToWatch = -1;        // index in the touch list of the grabbing touch
    bool IsAttack = false;            // steering lock
    eng::ObjectRef AttackButton;      // the on-screen attack button (with eng::Button)
    eng::ObjectRef water_splash;      // jump splash effect
    eng::ObjectRef AttackShark;       // attack look
    eng::ObjectRef AttackShark_back;  // shown with the attack look
    eng::ObjectRef shark_backgrd;     // normal look

    // Knob height (screen fraction) below which the shark counts as backing up.
    static constexpr double kBackwardHeight = kKnobBackwardHeight;
    // Distance bands of the knob from rest (screen fractions).
    static constexpr double kSlowBelow = kKnobSlowBelow;
    static constexpr double kFastAbove = kKnobFastAbove;
    static constexpr float kSlowSpeed = 3.0f;
    static constexpr float kFastSpeed = 5.0f;
    static constexpr float kTurnFactor = 4.0f;  // degrees per tick per unit of joyDelta.z x speed
    static constexpr float kMoveFactor = 8.0f;
    // Jump and attack timing.
    static constexpr double kSplashDelay = 0.5;  // seconds from the jump clip to the splash and snap
    static constexpr double kLookSwap = 1.5;     // seconds of the splash and of the attack look
    static constexpr float kJumpHeight = -28.07f;

    // Places the knob from the watched touch; updates joyDelta, distanceSpeed,
    // isMovingBackWard, speed and the swim clip; returns the new knob position (the
    // caller moves the knob there). With no valid watched touch it changes nothing
    // and returns the knob's current position.
    glm::vec3 moveJoyStick();
    // Turns and moves the shark from joyDelta and speed.
    void moveHorseWithRotation();
    // Plays the next idle clip.
    void runIdleAnim();
    // Plays swim clip number animIndexX (0..2).
    void runWalkAnim(int32_t animIndexX);

    // Entry points for the on-screen controls.
    void isAttacking_call_anim();  // the next tick starts call_attack_animation
    void PauseForAttack();         // attack look swap, steering locked for 1.5 s
    void isJumping_call_anim();    // jump latch until the next tick
    void pointerup();              // clears the latch; attack button not interactable
    void Pause();                  // steering lock for one jump-clip length

    // Timed sequences.
    eng::Sequence call_jump_animation();
    eng::Sequence Splash_on_of();
    eng::Sequence call_attack_animation();
    eng::Sequence PauseForAMovement();
    eng::Sequence Enable_Shark4();

    void start() override;
    void update() override;

private:
    int32_t touchOnKnob() const;
    bool watchedTouchValid() const;
    // Free: knob back to rest, next idle clip.
    void letGo();
};

// Registers PlayerJoyStick's fields and operations by their own names.
void describeClass(eng::ClassBuilder<PlayerJoyStick>& b);

}  // namespace game
