// The controls the window presses itself, found the same way when a recording of it
// is replayed: the control a controller button means, and the control under a mouse
// click (screen images that carry a button; the widget layer's own are pressed by
// eng::ScreenPointer in the frame).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/world.h"
#include "engine/device/input_event.h"
#include "engine/widgets/widgets.h"

namespace app {

// The Button of an active object when it is enabled, else nullptr.
eng::Button* usableButton(eng::GameObject* object);
// The control a controller button presses now, or nullptr.
eng::Button* padControl(eng::World& world, eng::PadAction action);
// The last usable screen image with a button under `pixel`, or nullptr.
eng::Button* screenImageControlAt(eng::World& world, glm::vec2 pixel);

// What a replay does with the presses a window made itself: keeps each pressed
// control until its release comes.
class ControlPresses {
public:
    // Applies a PadDown, PadUp, ControlDown or ControlUp event; false for any other kind.
    bool apply(eng::World& world, const eng::InputEvent& event);

private:
    eng::CompRef<eng::Button> pad_[eng::kPadActions];
    bool padDown_[eng::kPadActions] = {};
    eng::CompRef<eng::Button> clicked_;
};

}  // namespace app
