// SDL events into eng::Input: touch fingers, the mouse, the game's keys (Escape and
// Android's back key as the back key, Space, D), keyboard arrows / WASD and a game
// controller's left stick as a virtual finger on the joystick knob, controller
// buttons and mouse clicks on on-screen controls as presses of those controls.
//
// The game-specific parts (where the knob rests, which control a button means, which
// control lies under a pixel) come in through InputBindings, so this file knows
// nothing of the game.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/object_ref.h"
#include "engine/device/input.h"
#include "engine/device/input_event.h"
#include "engine/device/virtual_stick.h"
#include "engine/widgets/widgets.h"

union SDL_Event;
struct _SDL_GameController;

namespace eng::sdl {

class Window;

// Which on-screen control a controller button presses (engine/device/input_event.h).
using PadAction = eng::PadAction;

struct StickPlace {
    glm::vec2 rest{0.0f};  // pixels from the bottom-left
    float reach = 0.0f;    // pixels
    bool mouse = false;    // the knob follows the mouse pointer, not a finger
};

struct InputBindings {
    // The knob's rest point now, or nothing when the scene has no knob.
    std::function<std::optional<StickPlace>()> stick;
    // The control a controller button presses, or nullptr when there is none now.
    std::function<Button*(PadAction)> padControl;
    // The usable control under a pixel, or nullptr.
    std::function<Button*(glm::vec2)> controlAt;
    // Whether a pixel lies on a knob that fingers steer. Elsewhere than on touch
    // platforms a press there (on no control) makes the mouse finger 0 until its button
    // comes up, so a touch joystick can be dragged with a mouse.
    std::function<bool(glm::vec2)> onKnob;
    // On touch platforms the mouse always acts as finger 0, so the touch joystick can
    // be tried with a mouse. Elsewhere D is no steering key but presses the attack
    // control, as controller A does, beside being the game's own key.
    bool mouseIsFinger = false;
};

class InputRouter {
public:
    InputRouter(Window& window, Input& input, InputBindings bindings);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    ~InputRouter();

    void handle(const SDL_Event& event);
    // Before every frame tick: moves the virtual finger.
    void update();
    // Lets go of everything held (focus loss, scene switch).
    void releaseAll();

private:
    void pointer(glm::vec2 pixels, bool down);
    void pad(PadAction action, bool down);
    // Releases the control a mouse click pressed, if any.
    void releaseClicked(glm::vec2 pixels);
    glm::vec2 direction() const;

    Window& window_;
    Input& input_;
    InputBindings bindings_;
    VirtualStick stick_;
    std::map<long long, int> fingers_;  // SDL finger id -> our finger id
    int nextFinger_ = 0;
    CompRef<Button> clicked_;
    std::map<PadAction, CompRef<Button>> padHeld_;
    std::map<int, _SDL_GameController*> pads_;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool mouseFinger_ = false;  // the mouse is finger 0 until its button comes up
};

}  // namespace eng::sdl
