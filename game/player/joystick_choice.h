// On the joystick knob of a level, beside both joystick behaviours: at wake-up it keeps
// the one that fits how the player points (eng::Input::pointer(), chosen at start from
// the platform identity) enabled and disables the other. A mouse steers with
// PlayerJoyStickMouse (pointer, space bar, D); touch steers with PlayerJoyStick.
//
// The disabled joystick never starts or ticks, but the on-screen controls may still call
// its entry points (the attack look swap and the jump of PlayerJoyStick serve both).
// A knob with only one of the two keeps it as it is.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/class_builder.h"

namespace game {

class JoystickChoice : public eng::Behaviour {
public:
    bool usesMouse = false;  // the mouse variant steers this level (set at wake-up)

    void awake() override;
};

void describeClass(eng::ClassBuilder<JoystickChoice>& b);

}  // namespace game
