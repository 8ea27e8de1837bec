#include "engine/device/virtual_stick.h"

#include <glm/geometric.hpp>

namespace eng {

void VirtualStick::update(Input& input, glm::vec2 direction, glm::vec2 rest, float reach) {
    const float length = glm::length(direction);
    if (length < kDeadZone) {
        release(input);
        return;
    }
    if (length > 1.0f) direction /= length;
    if (!down_) {
        // Land on the knob first so the joystick grabs this finger; move from the next frame.
        position_ = rest;
        input.touchDown(kFingerId, position_);
        down_ = true;
        return;
    }
    position_ = rest + direction * reach;
    input.touchMove(kFingerId, position_);
}

void VirtualStick::release(Input& input) {
    if (!down_) return;
    input.touchUp(kFingerId, position_);
    down_ = false;
}

}  // namespace eng
