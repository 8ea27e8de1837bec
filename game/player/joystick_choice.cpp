/*
 * Picks the mouse or the touch joystick once, at wake-up, and leaves exactly one enabled when the
 * knob carries both.
 */
#include "game/player/joystick_choice.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/input.h"
#include "game/player/player_joy_stick.h"
#include "game/player/player_joy_stick_mouse.h"

namespace game {

void JoystickChoice::awake() {
    auto* touch = gameObject().getComponent<PlayerJoyStick>();
    auto* mouse = gameObject().getComponent<PlayerJoyStickMouse>();
    if (!touch || !mouse) {
        // With no pair to choose from, the flag only reports the present state: true just for an
        // enabled mouse joystick.
        usesMouse = mouse && mouse->enabled();
        return;
    }
    usesMouse = eng::input(world()).pointer() == eng::Pointer::Mouse;
    touch->setEnabled(!usesMouse);
    mouse->setEnabled(usesMouse);
}

void describeClass(eng::ClassBuilder<JoystickChoice>& b) { TB_FIELDS(b, usesMouse); }

}  // namespace game
