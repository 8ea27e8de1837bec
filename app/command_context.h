// What a scenario command can use: the world, standard output, object and field
// lookup by the names scripts use, argument parsing, and the two ways a command
// stops a script (a failed expectation, a line it cannot run).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace app {

// kNoDisplay: the window, its GL context or a shader could not be made (windowed runs).
enum ExitCode { kOk = 0, kExpectationFailed = 1, kBadInput = 2, kNoDisplay = 3 };

// The window's side of a scripted run: the drawn frame, for the commands that look
// at pictures. Each returns an empty text when all is well, else what it found.
class FrameView {
public:
    virtual ~FrameView() = default;
    virtual std::string screenshot(const std::string& path) = 0;  // a PNG of the current frame
    virtual std::string notBlank() = 0;                           // the frame shows something
    virtual std::string atCentre(eng::GameObject& object) = 0;    // object drawn at the centre
    // Exactly `count` Renderers of OBJECT and its children are drawn in the frame.
    virtual std::string drawsRenderers(eng::GameObject& object, int count) = 0;
    virtual std::string controlsAsDrawn() = 0;  // every touch lands on the control drawn there
    virtual std::string levelPictures() = 0;    // the level pictures are rendered and not blank
    // The window's mouse at a pixel (from the bottom-left): it moves there, then its
    // button goes down or up when `button` says so, as events of the window's own input.
    enum class MouseButton { None, Down, Up };
    virtual std::string mouse(glm::vec2 pixel, MouseButton button) = 0;
    // A key of the window's keyboard by its SDL name ("Space", "D", "Left", "Escape")
    // goes down or up, as an event of the window's own input.
    virtual std::string key(const std::string& name, bool down) = 0;
    // A game controller's left stick held at `at` (x right, y up, each -1 to 1; 0 0 at
    // rest), as a pad plugged into the window: its events take the window's own input.
    virtual std::string stick(glm::vec2 at) = 0;
};

// Thrown by CommandContext::bad and ::fail; the runner reports it with the line.
struct CommandStop {
    ExitCode code;
    std::string message;
};

// Thrown by CommandContext::tick once SIGTERM or SIGINT asked the game to quit
// (app/quit_signals.h); the runner ends the run there.
struct QuitRequest {
    int signal;
};

class CommandContext {
public:
    CommandContext(eng::World& world, std::ostream& out) : world_(world), out_(out) {}

    eng::World& world() const { return world_; }
    std::ostream& out() const { return out_; }
    // Number of the first log line an `expect log` may still match (see GameLog).
    uint64_t logCursor = 0;
    // Windowed runs: the drawn frame (null headless), what runs before every tick (the
    // window's held keys steer there, as they do before a drawn frame's ticks) and what
    // runs after it (the window draws there; it must only read the world).
    FrameView* frameView = nullptr;
    std::function<void()> beforeTick;
    std::function<void()> afterTick;

    // The line cannot run: exit status 2 with `message`.
    [[noreturn]] void bad(const std::string& message) const;
    // An expectation did not hold: exit status 1, "expected EXPECTED, got GOT".
    [[noreturn]] void fail(const std::string& expected, const std::string& got) const;

    // `frames` frame ticks; bad() when a scene switch failed, QuitRequest when a signal
    // asked the game to quit.
    void tick(int frames) const;

    // Arguments; bad() names `what` when the text does not fit.
    float number(const std::string& text, const char* what) const;
    int integer(const std::string& text, const char* what) const;
    bool yesNo(const std::string& text) const;

    // An object by path (engine/scene/object_path.h); a first name matches active
    // objects before inactive ones, each in creation order. fail() when none.
    eng::GameObject& object(const std::string& path) const;
    // The first component of a registered class on `obj`; bad() for an unknown
    // class, fail() when `obj` has none.
    eng::Component& component(eng::GameObject& obj, const std::string& className) const;

    // A field named "Class.field" or "Class.field[i]" on an object.
    struct FieldAt {
        eng::Component* component;
        const eng::FieldInfo* field;
        int index;  // -1: the whole field
    };
    FieldAt fieldOf(eng::GameObject& obj, const std::string& spec) const;
    eng::Value readField(const FieldAt& f) const;
    // Sets the field from script text (see textToValue); bad() when the field refuses it.
    void writeField(const FieldAt& f, const std::string& text) const;
    // The `className` component on the object the reference field `fieldSpec` names.
    eng::Component& referencedComponent(eng::GameObject& obj, const std::string& fieldSpec,
                                        const std::string& className) const;

private:
    eng::World& world_;
    std::ostream& out_;
};

}  // namespace app
