// A finger that does not exist: keyboard arrows / WASD and a game controller's left
// stick steer the on-screen joystick knob by pretending to be a touch on it. The
// finger lands on the knob's rest point when a direction is first held, then sits at
// rest + direction x reach while it is held, and lifts when the direction is let go.
// For a knob that follows the mouse the same is done with the mouse: pointer moved to
// the rest point and button down, then moved, then button up.
//
// Positions are pixels from the bottom-left corner, as eng::Input has them.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/device/input.h"

namespace eng {

class VirtualStick {
public:
    // Finger id of the virtual finger; real fingers of a touch screen count from 0.
    static constexpr int32_t kFingerId = 9001;
    // Directions shorter than this count as let go (a controller stick at rest is
    // never exactly 0).
    static constexpr float kDeadZone = 0.2f;

    // Called before every frame tick (never twice between two ticks, so a tick sees the
    // finger land on the knob before it moves). `direction` has x right
    // and y up, each -1..1 (longer vectors are shortened to 1); `rest` is the knob's
    // rest point and `reach` how far (pixels) a full deflection moves the finger.
    enum class Grip { Finger, Mouse };

    // `grip` is what holds the knob; it is kept from the frame the hold begins until
    // the hold ends.
    void update(Input& input, glm::vec2 direction, glm::vec2 rest, float reach, Grip grip = Grip::Finger);
    // Lifts the finger now (scene switch, focus loss).
    void release(Input& input);
    bool down() const { return down_; }
    glm::vec2 position() const { return position_; }

private:
    bool down_ = false;
    Grip grip_ = Grip::Finger;
    glm::vec2 position_{0.0f};
};

}  // namespace eng
