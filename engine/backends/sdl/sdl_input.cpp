/*
 * Routes each SDL event to Input, to an on-screen control or into steering state that waits for
 * the next frame. handle() acts on events as they come, but arrow keys only set flags, and
 * controller sticks are read when direction() asks for them. update() then turns that sum into the
 * movement of the virtual stick. A pressed control is remembered in clicked_ or padHeld_, so the
 * later release goes to the same control wherever the pointer is by then. releaseAll() ends these
 * holds without waiting for their events.
 */
#include "engine/backends/sdl/sdl_input.h"

#include <SDL.h>

#include <utility>

#include "engine/backends/sdl/sdl_window.h"

namespace eng::sdl {

namespace {

std::optional<Key> gameKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_d:
            return Key::D;
        default:
            return std::nullopt;
    }
}

std::optional<PadAction> padAction(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadAction::Attack;
        case SDL_CONTROLLER_BUTTON_B:
            return PadAction::Jump;
        case SDL_CONTROLLER_BUTTON_Y:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadAction::Rise;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadAction::Dive;
        case SDL_CONTROLLER_BUTTON_START:
            return PadAction::Pause;
        default:
            return std::nullopt;
    }
}

}  // namespace

InputRouter::InputRouter(Window& window, Input& input, InputBindings bindings)
    : window_(window), input_(input), bindings_(std::move(bindings)) {}

// Closes the controllers still open. This has to happen before the Window is destroyed, since its
// destructor can shut SDL down.
InputRouter::~InputRouter() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void InputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode k = e.key.keysym.sym;
            // The steering flags come before the repeat check, so a key still held after
            // releaseAll() steers again with its next repeat.
            if (k == SDLK_LEFT || k == SDLK_a) left_ = down;
            // D is also a game key of the mouse variant, so it steers only where the mouse is a finger.
            if (k == SDLK_RIGHT || (k == SDLK_d && bindings_.mouseIsFinger)) right_ = down;
            if (k == SDLK_UP || k == SDLK_w) up_ = down;
            if (k == SDLK_DOWN || k == SDLK_s) down_ = down;
            // Below this line a held key counts once: its repeats would otherwise press the key or
            // the attack control again and again.
            if (e.key.repeat) break;
            if (auto key = gameKey(k)) down ? input_.keyPress(*key) : input_.keyRelease(*key);
            if (k == SDLK_d && !bindings_.mouseIsFinger) pad(PadAction::Attack, down);
            break;
        }
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes out of touches are skipped, as the finger events already
            // report those touches.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input_.mouseMove(
                window_.toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            if (mouseFinger_) input_.touchMove(0, input_.mousePosition());
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointer(window_.toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                    e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const glm::ivec2 d = window_.drawableSize();
            // SDL gives finger positions as fractions of the window with y downwards; here they
            // become pixels with y upwards. On a 1280 x 720 drawable, (0.25, 0.25) becomes (320,
            // 540).
            const glm::vec2 p{e.tfinger.x * static_cast<float>(d.x),
                              (1.0f - e.tfinger.y) * static_cast<float>(d.y)};
            const long long sdlId = static_cast<long long>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // Ids are not reused while any finger is down: with 0 and 1 down, lifting 0 makes
                // the next finger 2. Numbering restarts at 0 once all are lifted.
                const int id = fingers_[sdlId] = nextFinger_++;
                input_.touchDown(id, p);
            } else if (auto it = fingers_.find(sdlId); it != fingers_.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    input_.touchMove(it->second, p);
                } else {
                    input_.touchUp(it->second, p);
                    fingers_.erase(it);
                    if (fingers_.empty()) nextFinger_ = 0;
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // An added event carries a device index, a removed one an instance id, so the map is
            // keyed by the instance id that removal will look up.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                down ? input_.keyPress(Key::Back) : input_.keyRelease(Key::Back);
            if (auto action = padAction(e.cbutton.button)) pad(*action, down);
            break;
        }
        default:
            break;
    }
}

void InputRouter::pointer(glm::vec2 pixels, bool down) {
    input_.mouseMove(pixels);
    if (down) {
        input_.mousePress();
        Button* b = bindings_.controlAt ? bindings_.controlAt(pixels) : nullptr;
        mouseFinger_ = bindings_.mouseIsFinger || (!b && bindings_.onKnob && bindings_.onKnob(pixels));
        if (mouseFinger_) input_.touchDown(0, pixels);
        clicked_ = b;
        if (b) {
            input_.note({InputEvent::Kind::ControlDown, 0, 0, pixels});
            b->press();
        }
    } else {
        input_.mouseRelease();
        // The flag is cleared as it is read, so the finger is lifted once, and not at all if the
        // press never became one.
        if (std::exchange(mouseFinger_, false)) input_.touchUp(0, pixels);
        releaseClicked(pixels);
    }
}

void InputRouter::releaseClicked(glm::vec2 pixels) {
    if (Button* b = clicked_.get()) {
        input_.note({InputEvent::Kind::ControlUp, 0, 0, pixels});
        b->release();
    }
    clicked_ = nullptr;
}

void InputRouter::pad(PadAction action, bool down) {
    const auto code = static_cast<uint8_t>(action);
    if (down) {
        Button* b = bindings_.padControl ? bindings_.padControl(action) : nullptr;
        // Stored even when no control answers, so that the release still notes a PadUp to match
        // this PadDown.
        padHeld_[action] = b;
        input_.note({InputEvent::Kind::PadDown, 0, code});
        if (b) b->press();
        return;
    }
    auto it = padHeld_.find(action);
    // Nothing is held after releaseAll(), so the button's late release ends here without a second
    // PadUp.
    if (it == padHeld_.end()) return;
    input_.note({InputEvent::Kind::PadUp, 0, code});
    if (Button* b = it->second.get()) b->release();
    padHeld_.erase(it);
}

glm::vec2 InputRouter::direction() const {
    // Opposite keys cancel out. The sum is not clamped here: the right key plus a stick pushed
    // fully right gives x = 2.
    glm::vec2 d{static_cast<float>(right_) - static_cast<float>(left_),
                static_cast<float>(up_) - static_cast<float>(down_)};
    for (const auto& [id, pad] : pads_) {
        const float x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
        // SDL's stick axis grows downwards, hence the minus sign.
        const float y = -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
        // The dead zone is round and tested per controller, so a slightly off-centre stick adds
        // nothing to the keys.
        if (x * x + y * y > VirtualStick::kDeadZone * VirtualStick::kDeadZone) d += glm::vec2{x, y};
    }
    return d;
}

void InputRouter::update() {
    const std::optional<StickPlace> place = bindings_.stick ? bindings_.stick() : std::nullopt;
    // Without a knob, or without a stick binding, the virtual finger is let go rather than left
    // down.
    if (!place) {
        stick_.release(input_);
        return;
    }
    stick_.update(input_, direction(), place->rest, place->reach,
                  place->mouse ? VirtualStick::Grip::Mouse : VirtualStick::Grip::Finger);
}

void InputRouter::releaseAll() {
    left_ = right_ = up_ = down_ = false;
    stick_.release(input_);
    input_.mouseRelease();
    // No event supplies a position here, so the finger and the clicked control are released at the
    // last known mouse position. Real touches in fingers_ stay until SDL reports them lifted.
    if (std::exchange(mouseFinger_, false)) input_.touchUp(0, input_.mousePosition());
    for (auto& [action, ref] : padHeld_) {
        input_.note({InputEvent::Kind::PadUp, 0, static_cast<uint8_t>(action)});
        if (Button* b = ref.get()) b->release();
    }
    padHeld_.clear();
    releaseClicked(input_.mousePosition());
}

}  // namespace eng::sdl
