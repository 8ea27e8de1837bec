// One thing that reached the game's input between two frames, as a recording keeps
// it: a finger, the mouse, a key, a controller button, a click the window turned into
// a press of a control, the game sent to the background, a change of focus or of
// visibility. eng::Input tells its listener of each one as it is written (see
// eng::Input::setListener), so a window and the headless driver are heard alike.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace eng {

// Which on-screen control a controller button presses.
enum class PadAction : uint8_t { Attack, Jump, Rise, Dive, Pause };
inline constexpr int kPadActions = 5;

struct InputEvent {
    enum class Kind : uint8_t {
        TouchDown,    // finger, position
        TouchMove,    // finger, position
        TouchUp,      // finger, position
        MouseMove,    // position
        MouseDown,    // the button
        MouseUp,      //
        KeyDown,      // key (an eng::Key)
        KeyUp,        // key
        PadDown,      // pad (a PadAction): the window pressed that action's control
        PadUp,        // pad
        ControlDown,  // position: the window pressed the control under a mouse click
        ControlUp,    // position: and released it
        Suspend,      // the game went to the background: a level being played pauses
        FocusLost,    // only noted: what it does to the game comes as other events
        FocusGained,  //
        Hidden,       // minimised or covered: no ticks run meanwhile
        Shown,        //
    };
    Kind kind = Kind::MouseMove;
    int32_t finger = 0;  // TouchDown, TouchMove, TouchUp
    uint8_t code = 0;    // the key of KeyDown / KeyUp, the action of PadDown / PadUp
    glm::vec2 position{0.0f};

    bool operator==(const InputEvent&) const = default;
};

// Hears every event as the input takes it (engine/device/input.h).
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void inputEvent(const InputEvent& event) = 0;
};

}  // namespace eng
