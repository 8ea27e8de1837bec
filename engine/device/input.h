// Input for one frame: touches, the mouse and the keys the game reads, plus the
// platform's identity. The driver (or a window backend) writes it between frames;
// the game reads it during the frame. Positions are pixels from the bottom-left.
//
// A world's input is eng::input(world), a service that ends its frame in phase 9 of
// engine/core/frame.h; a world gets one the first time it is asked for.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/finite.h"
#include "engine/core/service.h"
#include "engine/core/world.h"
#include "engine/device/input_event.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int32_t fingerId = 0;
    glm::vec2 position{0.0f};  // pixels from the bottom-left corner
    TouchPhase phase = TouchPhase::Began;
    // The finger landed in this frame. Stays true when it also lifts before the frame
    // runs (phase Ended), so a quick tap between two ticks still presses what it hits.
    bool landed = true;
};

enum class Key { Back, Space, D };
enum class Platform { Android, IPhone, Other };
// How the player points: fingers on a touch screen, or a mouse on the desktop.
enum class Pointer { Touch, Mouse };

// "android", "iphone", "other"; false for anything else.
bool parsePlatform(const std::string& text, Platform& out);
const char* platformName(Platform platform);
// "touch", "mouse"; false for anything else.
bool parsePointer(const std::string& text, Pointer& out);
const char* pointerName(Pointer pointer);
// "back", "space", "d"; false for anything else.
bool parseKey(const std::string& text, Key& out);

class Input final : public Service {
public:
    Input() : Service(serviceSlot<Input>(), phaseHook(FramePhase::EndFrame)) {}
    // --- read by the game during a frame ---
    // Touches in the order their fingers landed; an ended touch stays for the frame
    // in which it ended.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    glm::vec2 mousePosition() const { return mouse_; }
    bool mouseButtonDown() const { return mouseDown_; }  // went down this frame
    bool mouseButtonUp() const { return mouseUp_; }      // went up this frame
    bool mouseButtonHeld() const { return mouseHeld_; }
    bool keyHeld(Key key) const { return held_.count(key) != 0; }
    bool keyDown(Key key) const { return down_.count(key) != 0; }  // went down this frame
    Platform platform() const { return platform_; }
    // Chosen once at start by the driver or the window, from the platform identity;
    // a level reads it when it starts. Touch unless set.
    Pointer pointer() const { return pointer_; }

    // --- written between frames ---
    // Positions that are not finite are ignored (a touch going up still goes up).
    // A new finger (an id already down is moved instead).
    void touchDown(int32_t fingerId, glm::vec2 pixels);
    // False when that finger is not down.
    bool touchMove(int32_t fingerId, glm::vec2 pixels);
    bool touchUp(int32_t fingerId, glm::vec2 pixels);
    void mouseMove(glm::vec2 pixels) {
        if (!isFinite(pixels)) return;
        mouse_ = pixels;
        if (listener_) listener_->inputEvent({InputEvent::Kind::MouseMove, 0, 0, pixels});
    }
    void mousePress();
    void mouseRelease();
    void keyPress(Key key);
    void keyRelease(Key key);
    // Whether the key went down this frame; if so, the frame's readers no longer see it
    // go down (something on top took it).
    bool takeKeyDown(Key key) { return down_.erase(key) != 0; }
    void setPlatform(Platform p) { platform_ = p; }
    void setPointer(Pointer p) { pointer_ = p; }

    // --- heard by a recording ---
    // Every write above is told to `listener` as it happens (nullptr: none), and so
    // is what the window does itself with its input (note): the controls it presses
    // for a controller's buttons and for mouse clicks, the game sent to the
    // background, focus and visibility.
    void setListener(InputListener* listener) { listener_ = listener; }
    void note(const InputEvent& event) {
        if (listener_) listener_->inputEvent(event);
    }

    // End of a frame: ended touches go, the rest become stationary, "this frame"
    // flags clear.
    void endFrame();
    void runPhase(FramePhase phase) override {
        if (phase == FramePhase::EndFrame) endFrame();
    }

private:
    std::vector<Touch> touches_;
    glm::vec2 mouse_{0.0f};
    bool mouseDown_ = false, mouseUp_ = false, mouseHeld_ = false;
    std::set<Key> held_, down_;
    Platform platform_ = Platform::Other;
    Pointer pointer_ = Pointer::Touch;
    InputListener* listener_ = nullptr;
};

// The input of `world`.
inline Input& input(World& world) { return world.service<Input>(); }
inline const Input& input(const World& world) { return world.service<Input>(); }

}  // namespace eng
