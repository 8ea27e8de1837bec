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

namespace game {

class PlayerJoyStick : public eng::Behaviour {
public:
    eng::ObjectRef player;                              // the shark that is turned and moved (scene)
    eng::CompRef<eng::CharacterController> controller;  // on player, found at start
    float speed = 1.0f;                                 // band factor: 3 or 5 once steered
    bool isMovingBackWard = false;                      // knob height below 0.11 on the previous tick
    std::string jumpAnimation;                          // "jump" from start; informational only
    float playerSpeed = 0.5f;                           // movement scale
    float maxJoyDelta = 0.05f;                          // knob reach from rest, screen fractions
    glm::vec3 joystickOrigionalpos{0.0f};               // knob rest position, from start
    glm::vec3 joyDelta{0.0f};                           // (-(knob y - rest y), 0, knob x - rest x)
    eng::ObjectRef waterfall;                           // effect hidden by the attack sequences (scene)
    eng::ObjectRef joyTrans;                            // the knob itself, from start
    bool isJoyStickTouched = false;                     // Held (true) or Free
    int32_t touchToWatch = -1;                          // index in the touch list of the grabbing touch
    float distanceSpeed = 0.0f;                         // knob distance from rest after the last placement
    std::vector<std::string> AnimationClipsIdle;        // "idle" x3 from start, chosen by animIndex
    std::vector<std::string> AnimationClipsWalk;        // "Swim" x3 from start, chosen by the band
    int32_t animIndex = 2;                              // idle rotation 2, 1, 2, 1, ...
    eng::CompRef<AudioScript> mAudioScript;             // the sound board on "HudCamera", from start
    bool isJumping = false;                             // call_jump_animation is running
    bool once = false;                                  // jump latch, cleared at each tick's start
    std::string previous_State_ani;                     // clip restored after a jump or attack wait
    bool isAttacking = false;                           // call_attack_animation is waiting
    bool once_ani = false;                              // attack request for the next tick
    bool IsAttack = false;                              // steering lock
    eng::ObjectRef AttackButton;                        // the on-screen attack button (with eng::Button)
    eng::ObjectRef water_splash;                        // jump splash effect
    eng::ObjectRef AttackShark;                         // attack look
    eng::ObjectRef AttackShark_back;                    // shown with the attack look
    eng::ObjectRef shark_backgrd;                       // normal look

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
    eng::Sequence Wait_For_jump();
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
