// The rise and dive buttons: while one is held the player shark climbs or sinks at a
// fixed speed within a fixed band of heights, suspending joystick steering; a bubble
// effect shows while the shark is deep.
//
// Heights are the y of the shark's world position, in world units. The moves are
// plain position changes (they ignore collisions).
#pragma once

#include "engine/core/behaviour.h"
#include "game/player/player_joy_stick.h"

namespace game {

class MoveUpdown : public eng::Behaviour {
public:
    eng::ObjectRef player;                  // the player shark (root with its Animation); may be empty
    bool isup = false;                      // the rise button is held
    bool isDown = false;                    // the dive button is held
    eng::ObjectRef bubbles;                 // shown below kBubblesBelow; may be empty
    eng::CompRef<PlayerJoyStick> joystick;  // found on joystik at start; empty when joystik has none
    eng::ObjectRef joystik;                 // the joystick knob

    // Rising only while the shark is below this height.
    static constexpr float kTopLimit = -24.6f;
    // Diving only while the shark is above this height.
    static constexpr float kBottomLimit = -94.2f;
    // World units per second of game time.
    static constexpr float kSpeed = 8.0f;
    // Bubbles shown below this height, hidden at or above it.
    static constexpr float kBubblesBelow = -29.0f;

    // Bound to the rise button: press and release.
    void IsMoveup();
    void IsMoveupstop();
    // Bound to the dive button: press and release.
    void IsMoveDown();
    void IsMoveDownStop();

    void start() override;
    void update() override;

private:
    void playClip(const char* clip);
    void resumeSteering();
};

// Registers MoveUpdown's fields and operations by their own names.
void describeClass(eng::ClassBuilder<MoveUpdown>& b);

}  // namespace game
