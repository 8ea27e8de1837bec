// A desktop-friendly joystick for the same kind of knob as PlayerJoyStick: touches on
// Android and iPhone, the mouse pointer elsewhere, the space bar to jump and D to
// attack. It has no steering lock, attack look, splash or attack button.
//
// Units and screen space as in PlayerJoyStick: knob position in screen fractions,
// pointer and touches in pixels, turning in degrees per tick (not scaled by frame
// time), movement in world units per second of game time, along the shark's forward
// axis only. The knob geometry, placement and speed bands (game/player/joystick_knob.h)
// and the clip lists and clip helpers (game/player/joystick_shark.h) are shared with
// PlayerJoyStick.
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

class PlayerJoyStickMouse : public JoystickState {
public:
    PlayerJoyStickMouse() : JoystickState(1) {}
    // Of the shared state: speed is 2 or 4 once steered; isJoyStickTouched is rebuilt
    // every tick in touch mode; jumpAnimation is the clip the jumps play; once is set
    // by the immediate jump and read by nothing; the idle rotation runs 1, 2, 1, ...

    glm::vec3 TouchPosition{0.0f};  // pixels (x, y, 0) of the last touch on the knob
    int32_t fingerId = 0;           // finger holding the knob; -1 after it lifted

    static constexpr double kBackwardHeight = kKnobBackwardHeight;  // screen fraction
    static constexpr double kSlowBelow = kKnobSlowBelow;
    static constexpr double kFastAbove = kKnobFastAbove;
    static constexpr float kSlowSpeed = 2.0f;
    static constexpr float kFastSpeed = 4.0f;
    static constexpr float kTurnFactor = 2.0f;     // degrees per tick per unit of joyDelta.z x speed
    static constexpr float kBackwardSpeed = 7.0f;  // world units per second
    static constexpr float kJumpLift = 0.67f;      // world units

    // Knob placement from the pointer (Android, iPhone: from TouchPosition); returns
    // the new knob position for the caller to apply.
    glm::vec3 moveJoyStick();
    void moveHorseWithRotation();
    void runIdleAnim();
    void runWalkAnim(int32_t animIndexX);

    // Entry points.
    void isJumping_call_anim();    // the immediate jump; also every tick while space is held
    void isAttacking_call_anim();  // the next tick starts call_attack_animation
    void pointerup();              // clears once

    // Timed sequences.
    eng::Sequence call_attack_animation();
    eng::Sequence call_jump_animation();

    void start() override;
    void update() override;

private:
    bool touchPlatform() const;
    bool onKnob(glm::vec2 pixel) const;
    // Not held: knob back to rest, next idle clip.
    void letGo();
};

// Registers PlayerJoyStickMouse's fields and operations by their own names.
void describeClass(eng::ClassBuilder<PlayerJoyStickMouse>& b);

}  // namespace game
