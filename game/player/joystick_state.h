// The state PlayerJoyStick and PlayerJoyStickMouse both keep about the knob and the
// shark they steer, under the field names the scenes use, and its registration. Each
// joystick derives from it and adds its own fields and operations.
//
// Units and screen space as in game/player/joystick_knob.h: knob positions in screen
// fractions; speeds are band factors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/class_builder.h"
#include "engine/physics/collider.h"
#include "game/player/audio_script.h"
#include "game/player/joystick_knob.h"

namespace game {

class JoystickState : public eng::Behaviour {
public:
    eng::ObjectRef player;                              // the shark that is turned and moved (scene)
    eng::CompRef<eng::CharacterController> controller;  // on player, found at start
    float speed = 1.0f;                                 // band factor once steered (each joystick's own)
    bool isMovingBackWard = false;                      // knob height below 0.11 on the previous tick
    std::string jumpAnimation;                          // "jump" from start
    float playerSpeed = 0.5f;                           // movement scale
    float maxJoyDelta = 0.05f;                          // knob reach from rest, screen fractions
    glm::vec3 joystickOrigionalpos{0.0f};               // knob rest position, from start
    glm::vec3 joyDelta{0.0f};                           // (-(knob y - rest y), 0, knob x - rest x)
    eng::ObjectRef joyTrans;                            // the knob itself, from start
    bool isJoyStickTouched = false;                     // the knob is held
    float distanceSpeed = 0.0f;                         // knob distance from rest after the last placement
    std::vector<std::string> AnimationClipsIdle;        // "idle" x3 from start, chosen by animIndex
    std::vector<std::string> AnimationClipsWalk;        // "Swim" x3 from start, chosen by the band
    int32_t animIndex;                                  // idle rotation, from the joystick's first index
    eng::CompRef<AudioScript> mAudioScript;             // the sound board on "HudCamera", from start
    bool isJumping = false;                             // a jump runs
    bool once = false;                                  // jump latch
    std::string previous_State_ani;                     // clip restored after a jump or attack wait
    bool isAttacking = false;                           // the attack wait runs
    bool once_ani = false;                              // attack request for the next tick

    // Waits one "jump" clip length, then holds the knob again and clears the jump latch.
    eng::Sequence Wait_For_jump();

protected:
    // `firstIdleIndex`: the idle rotation's starting index (1 or 2).
    explicit JoystickState(int32_t firstIdleIndex) : animIndex(firstIdleIndex) {}

    // The knob: joyTrans, or this joystick's own object while joyTrans is empty.
    eng::GameObject& knob();
    // Places the knob for a pointer at `pixel` (pixels) and records the placement in
    // joyDelta, distanceSpeed and isMovingBackWard; speed becomes `slowSpeed` in the
    // slow band, else `fastSpeed`. The knob itself is not moved.
    KnobPlacement placeKnobFor(glm::vec2 pixel, float slowSpeed, float fastSpeed);
};

// Registers the shared fields on joystick class T.
template <class T>
void describeJoystickState(eng::ClassBuilder<T>& b) {
    static_assert(std::is_base_of_v<JoystickState, T>);
    TB_FIELDS(b, player, controller, speed, isMovingBackWard, jumpAnimation, playerSpeed, maxJoyDelta,
              joystickOrigionalpos, joyDelta, joyTrans, isJoyStickTouched, distanceSpeed, AnimationClipsIdle,
              AnimationClipsWalk, animIndex, mAudioScript, isJumping, once, previous_State_ani, isAttacking,
              once_ani);
    TB_OPS(b, Wait_For_jump);
}

}  // namespace game
