/*
 * Turns a direction into press, move and lift calls on Input, one stage per update. The first
 * update past the dead zone only presses at the rest point, and later ones move from there. A
 * short direction or a direct release lifts.
 */
#include "engine/device/virtual_stick.h"

#include <glm/geometric.hpp>

namespace eng {

void VirtualStick::update(Input& input, glm::vec2 direction, glm::vec2 rest, float reach, Grip grip) {
    const float length = glm::length(direction);
    if (length < kDeadZone) {
        release(input);
        return;
    }
    // (3, 4) has length 5 and becomes (0.6, 0.8); a length of 0.5 is kept and gives half the
    // reach.
    if (length > 1.0f) direction /= length;
    if (!down_) {
        // Land on the knob first so the joystick grabs this hold; move from the next frame.
        position_ = rest;
        grip_ = grip;
        if (grip_ == Grip::Mouse) {
            input.mouseMove(position_);
            input.mousePress();
        } else {
            input.touchDown(kFingerId, position_);
        }
        down_ = true;
        return;
    }
    position_ = rest + direction * reach;
    if (grip_ == Grip::Mouse)
        input.mouseMove(position_);
    else
        input.touchMove(kFingerId, position_);
}

void VirtualStick::release(Input& input) {
    if (!down_) return;
    if (grip_ == Grip::Mouse)
        input.mouseRelease();
    else
        input.touchUp(kFingerId, position_);
    down_ = false;
}

}  // namespace eng
