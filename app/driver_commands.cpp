/*
 * Runs one scenario command at a time: runCommand matches the line's words against the names in
 * kCommands, checks the argument count against the row's argument text and calls the row's
 * handler. Handlers act on the world through the CommandContext, which parses numbers and finds
 * objects, fields and components. A line that cannot run ends in bad(), an expectation that does
 * not hold in fail() or frameCheck(); these throw, so the code after them relies on the checked
 * condition. The same table feeds the usage lines, the help text and the Markdown table. The
 * context's log cursor is carried from one command to the next.
 */
#include "app/driver_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

#include "app/ad_commands.h"
#include "app/field_text.h"
#include "app/parse_number.h"
#include "app/state_dump.h"
#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/input_excerpt.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/scene/json_text.h"
#include "engine/scene/scene_library.h"
#include "engine/store/store_service.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"
#include "game/play/gameplay_script.h"

namespace app {

namespace {

using Ctx = CommandContext;

// `move` is the member function to call, touchMove or touchUp, so both commands share the argument
// parsing and the error. A false result means the finger was not down, which stops the script as a
// bad line and not as a failed expectation.
void touch(Ctx& c, const Args& a, bool (eng::Input::*move)(int, glm::vec2)) {
    const int finger = c.integer(a[0], "FINGER");
    if (!(eng::input(c.world()).*move)(finger, {c.number(a[1], "X"), c.number(a[2], "Y")}))
        c.bad("finger " + a[0] + " is not down");
}

eng::Key key(Ctx& c, const std::string& name) {
    eng::Key k;
    // bad() does not return, so `k` is handed back only after parseKey has accepted the name.
    if (!eng::parseKey(name, k)) c.bad("unknown key '" + eng::excerpt(name) + "' (back, space or d)");
    return k;
}

// The on-screen control on an active object.
eng::Button& control(Ctx& c, const std::string& path) {
    eng::GameObject& obj = c.object(path);
    auto* button = obj.getComponent<eng::Button>();
    if (!button) c.fail("an on-screen control on \"" + eng::excerpt(path) + "\"", "none");
    // The test covers the whole parent chain: a control whose own flag is on still fails here when
    // an object above it is switched off.
    if (!obj.activeInHierarchy()) c.fail("\"" + eng::excerpt(path) + "\" on screen", "an inactive control");
    return *button;
}

void press(Ctx& c, const Args& a) {
    eng::Button& button = control(c, a[0]);
    // A control is refused only when it is not interactable and has no handler for either press or
    // release. One with a handler on either side still gets the full down and up, even when it is
    // not interactable.
    if (!button.interactable && button.onPress.empty() && button.onRelease.empty())
        c.fail("\"" + eng::excerpt(a[0]) + "\" to be interactable", "not interactable");
    button.press();
    button.release();
}

void call(Ctx& c, const Args& a) {
    eng::GameObject& obj = c.object(a[0]);
    // The first dot splits the word: the part before it picks the component by class name, the
    // part after it the operation in that class's information.
    const size_t dot = a[1].find('.');
    if (dot == std::string::npos) c.bad("expected Class.operation, got '" + eng::excerpt(a[1]) + "'");
    eng::Component& comp = c.component(obj, a[1].substr(0, dot));
    const eng::OpInfo* op = comp.classInfo().op(a[1].substr(dot + 1));
    if (!op)
        c.bad(comp.className() + " has no public operation '" + eng::excerpt(a[1].substr(dot + 1)) + "'");
    // The subtraction cannot wrap below zero, because the table row asks for OBJECT and
    // Class.operation and runCommand has already checked that both are there. With OBJECT,
    // Class.operation and 5, the size is 3, so the operation must take exactly one parameter.
    if (a.size() - 2 != op->params.size())
        c.bad(a[1] + " takes " + std::to_string(op->params.size()) + " argument(s), got " +
              std::to_string(a.size() - 2));
    std::vector<eng::Value> args;
    // The first two words are the object and the operation, so word 2 belongs to parameter 0. Each
    // text is converted by the kind its parameter declares; the count check above keeps params[i -
    // 2] in range.
    for (size_t i = 2; i < a.size(); ++i) args.push_back(textToValue(op->params[i - 2], a[i]));
    std::string error;
    if (!c.world().callOperation(comp, op->name, args, error)) c.bad(error);
}

void storeSet(Ctx& c, const Args& a) {
    if (a[1] == "int")
        eng::store(c.world()).setInt(a[0], c.integer(a[2], "VALUE"));
    else if (a[1] == "float")
        eng::store(c.world()).setFloat(a[0], c.number(a[2], "VALUE"));
    else
        c.bad("usage: store set KEY int|float VALUE");
}

// Compares the object's own flag and not its state in the hierarchy, so an object that is on under
// a switched-off parent still counts as active here. The yes or no is parsed before the object is
// looked up.
void expectActive(Ctx& c, const Args& a) {
    const bool want = c.yesNo(a[1]);
    const bool got = c.object(a[0]).activeSelf();
    if (want != got) c.fail("\"" + eng::excerpt(a[0]) + "\" active " + a[1], got ? "yes" : "no");
}

// Reads the field, converts the expected text to the field's kind and compares by what the value
// turned out to be: numbers nearly equal, arrays element by element, an empty reference by word,
// the rest by their printed text.
void expectField(Ctx& c, const Args& a) {
    const Ctx::FieldAt f = c.fieldOf(c.object(a[0]), a[1]);
    const eng::Value got = c.readField(f);
    // An index of -1 means the whole field. For a field written as Class.field[2] the value read
    // is one element, so the expected text must be converted as an element and not as the whole
    // array.
    const eng::FieldKind kind = f.index >= 0 ? elementKind(f.field->kind) : f.field->kind;
    const eng::Value want = textToValue(kind, a[2]);
    bool same;
    if (got.isNumber() && want.isNumber()) {
        same = nearlyEqual(got.number(), want.number());
    } else if (got.isArray() && want.isArray() && got.size() == want.size()) {
        // Only arrays of equal size get here, so want[i] is always in range. Number elements are
        // compared with tolerance, others exactly. Arrays of different sizes go on to the text
        // comparison below.
        same = true;
        for (size_t i = 0; i < got.size(); ++i)
            same = same &&
                   (got[i].isNumber() && want[i].isNumber() ? nearlyEqual(got[i].number(), want[i].number())
                                                            : got[i] == want[i]);
    } else if (got.isNull()) {
        // A null value has no text of its own to compare, so the script's word is tested directly:
        // `none` or an empty text matches, and any other word fails.
        same = a[2] == "none" || a[2].empty();
    } else {
        same = valueText(got) == valueText(want);
    }
    if (!same) c.fail(a[1] + " = " + a[2], valueText(got));
}

// The widget component on the object, or on the one the FIELD of an optional middle word refers to.
eng::Component& widget(Ctx& c, const Args& a, const char* className) {
    // Three arguments mean that the optional FIELD was given, as in OBJECT FIELD VALUE; with two,
    // the widget sits on OBJECT itself. The expected value is last in both forms, which is why the
    // callers read a.back() and not a fixed index.
    eng::GameObject& obj = c.object(a[0]);
    return a.size() == 3 ? c.referencedComponent(obj, a[1], className) : c.component(obj, className);
}

void expectText(Ctx& c, const Args& a) {
    // The cast is not checked at run time, so the class name passed to widget() must name the same
    // type as the cast. The same holds for the slider below.
    const std::string& got = static_cast<eng::Text&>(widget(c, a, "Text")).text;
    if (got != a.back()) c.fail("text \"" + eng::excerpt(a.back()) + "\"", "\"" + eng::excerpt(got) + "\"");
}

void expectSlider(Ctx& c, const Args& a) {
    const float got = static_cast<eng::Slider&>(widget(c, a, "Slider")).value;
    if (!nearlyEqual(got, c.number(a.back(), "VALUE"))) c.fail("slider " + a.back(), numberText(got));
}

// Tries the exact text first, which also settles the case where the key is absent and the script
// expects that. Only if the texts differ and neither side is `absent` are both read as numbers, so
// a stored 0.5 matches an expected 0.50. If just one side is `absent`, the expectation fails.
void expectKey(Ctx& c, const Args& a) {
    const std::string got = storedValueText(eng::store(c.world()), a[0]);
    bool same = got == a[1];
    if (!same && a[1] != "absent" && got != "absent") {
        double stored = 0, want = 0;
        if (!parseNumber(got, stored) || !parseNumber(a[1], want))
            c.bad("expect key takes a number or absent, got '" + eng::excerpt(a[1]) + "'");
        same = nearlyEqual(stored, want);
    }
    if (!same) c.fail("key " + a[0] + " = " + a[1], got);
}

// The number of the first log line equal to `line` since the last matched `expect log`;
// lineCount() when none. Numbers count every line written; memory keeps the latest.
uint64_t findLogLine(Ctx& c, const std::string& line) {
    const eng::GameLog& log = c.world().log();
    const uint64_t first = log.firstKept(), end = log.lineCount();
    for (uint64_t i = std::max<uint64_t>(c.logCursor, first); i < end; ++i)
        if (log.lines()[i - first] == line) return i;
    return end;
}

void expectLog(Ctx& c, const Args& a) {
    const eng::GameLog& log = c.world().log();
    const uint64_t found = findLogLine(c, a[0]), end = log.lineCount();
    if (found == end) {
        // Builds the "got" half of the failure from what was written since the cursor. With the
        // cursor at 10 and 25 lines in all, it shows the last line and says 15 new lines.
        std::string recent =
            end > c.logCursor ? "\"" + eng::excerpt(log.lines().back()) + "\" last" : "no new line";
        recent += " (" + std::to_string(end - c.logCursor) + " new lines";
        // Tells the script's writer that the wanted line may have been dropped before it was
        // looked for. With the cursor at 10 and the first kept line at 18, the first 8 new lines
        // are gone.
        if (c.logCursor < log.firstKept())
            recent += ", of which the first " + std::to_string(log.firstKept() - c.logCursor) +
                      " are no longer kept in memory; expect lines before " +
                      std::to_string(eng::GameLog::kKeptLines) + " more are written";
        c.fail("a log line \"" + eng::excerpt(a[0]) + "\"", recent + ")");
    }
    // Moves past the matched line, so matches must come in the order of the script and the same
    // line has to be written again to match twice. Lines skipped on the way to the match are also
    // behind the cursor now. A failed search leaves the cursor alone, as fail() throws first.
    c.logCursor = found + 1;
}

// The cursor stays where it is, so a later `expect log` can still match the lines searched here.
void expectNoLog(Ctx& c, const Args& a) {
    if (findLogLine(c, a[0]) != c.world().log().lineCount())
        c.fail("no log line \"" + eng::excerpt(a[0]) + "\"", "one");
}

void expectPlaying(Ctx& c, const Args& a) {
    auto* src = c.object(a[0]).getComponent<eng::AudioSource>();
    // An object without an audio source fails for `no` as well as for `yes`: the command asks
    // about a source that exists.
    if (!src) c.fail("an audio source on \"" + eng::excerpt(a[0]) + "\"", "none");
    if (src->isPlaying() != c.yesNo(a[1]))
        c.fail("\"" + eng::excerpt(a[0]) + "\" playing " + a[1], src->isPlaying() ? "yes" : "no");
}

// Whether any live source plays the clip, wherever it sits (a sound board holds many).
void expectSound(Ctx& c, const Args& a) {
    // Here, by contrast, having no source with that clip simply counts as not playing. A source
    // must both play and hold the named clip; one that holds it but is silent does not count.
    const bool want = c.yesNo(a[1]);
    bool playing = false;
    for (eng::GameObject* o : c.world().objects())
        for (const auto& comp : o->components())
            if (const auto* src = eng::componentAs<const eng::AudioSource>(comp.get()))
                playing = playing || (src->isPlaying() && src->clip.name == a[0]);
    if (playing != want) c.fail("clip \"" + a[0] + "\" playing " + a[1], playing ? "yes" : "no");
}

void expectClip(Ctx& c, const Args& a) {
    auto* anim = c.object(a[0]).getComponent<eng::Animation>();
    if (!anim) c.fail("an animation player on \"" + eng::excerpt(a[0]) + "\"", "none");
    if (anim->currentClip() != a[1])
        c.fail("clip \"" + eng::excerpt(a[1]) + "\"", "\"" + eng::excerpt(anim->currentClip()) + "\"");
}

void expectPosition(Ctx& c, const Args& a) {
    const glm::vec3 want{c.number(a[1], "X"), c.number(a[2], "Y"), c.number(a[3], "Z")};
    const float tol = c.number(a[4], "TOL");
    const glm::vec3 got = c.object(a[0]).position();
    // The tolerance is a straight-line distance and not a limit per axis. An object off by 0.3 in
    // X and 0.4 in Y is 0.5 away, so it fails with a TOL of 0.45 though each axis alone is within
    // it. A distance equal to TOL passes.
    if (glm::length(got - want) > tol)
        c.fail("\"" + eng::excerpt(a[0]) + "\" at " + vecText(want) + " within " + a[4], vecText(got));
}

// The drawn frame of a windowed run; headless runs have none.
FrameView& frames(Ctx& c) {
    if (!c.frameView) c.bad("this command looks at the drawn frame; run the script without --headless");
    return *c.frameView;
}

// A prefab use added to the running scene: the prefab's root renamed NAME and placed at
// X Y Z; it wakes now and starts with the next frame, like objects made in a frame.
void spawn(Ctx& c, const Args& a) {
    // The numbers are parsed before anything is added, so a mistyped coordinate stops the script
    // with the world unchanged.
    const glm::vec3 at{c.number(a[2], "X"), c.number(a[3], "Y"), c.number(a[4], "Z")};
    // An empty word still counts as an argument, so the count check in runCommand does not catch
    // it.
    if (a[1].empty()) c.bad("spawn expects a NAME for the new object");
    const eng::SceneLibrary* library = c.world().sceneLibrary();
    if (!library) c.bad("spawn needs a scene folder");
    std::string error;
    if (!library->spawnPrefab(c.world(), a[0], a[1], at, error))
        c.bad("prefab \"" + eng::excerpt(a[0]) + "\" not added: " + error);
}

// The frame's own message is already a whole sentence and does not split into expected and got, so
// it is thrown directly, with the same exit code that fail() gives.
void frameCheck(Ctx& c, const std::string& message) {
    if (!message.empty()) throw CommandStop{kExpectationFailed, message};
}

// The centre of OBJECT where the screen shows it (its topmost widget), in pixels.
glm::vec2 drawnCentre(Ctx& c, const std::string& path) {
    eng::GameObject& obj = c.object(path);
    const std::vector<eng::PlacedWidget> widgets =
        eng::layoutScreen(c.world(), eng::ScreenMetrics::of(eng::device(c.world())));
    // Goes through the placed widgets from last to first, so when OBJECT has several the topmost
    // one is used. Only widgets of OBJECT itself match, not those of its children. A rectangle at
    // x 100 with width 50 gives a centre at x 125.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->object == &obj)
            return {it->rect.x + it->rect.width * 0.5f, it->rect.y + it->rect.height * 0.5f};
    // No return is needed after this, since fail() always throws.
    c.fail("\"" + eng::excerpt(path) + "\" drawn on the screen", "not drawn");
}

// An event that the window could not take is a line that cannot run, so it ends in bad() and not
// in a failed expectation.
void windowMouse(Ctx& c, glm::vec2 pixel, FrameView::MouseButton button) {
    const std::string error = frames(c).mouse(pixel, button);
    if (!error.empty()) c.bad(error);
}

void windowClick(Ctx& c, const Args& a) {
    // The centre is worked out once, before the button goes down. A control that moves or
    // disappears when pressed therefore still gets its release at the pixel where the press was
    // made.
    const glm::vec2 at = drawnCentre(c, a[0]);
    windowMouse(c, at, FrameView::MouseButton::Down);
    windowMouse(c, at, FrameView::MouseButton::Up);
}

// Each row holds the name, the arguments, the meaning and the handler. The argument text is more
// than help: argCount reads it word by word, so a blank separates two arguments and a bar does
// not. `OBJECT yes|no` asks for exactly two. Handlers index `a` without checking because
// runCommand has compared the count with this text; changing the text means changing the handler
// with it. The order of the rows is the order of the help.
const std::vector<DriverCommand> kCommands = {
    {"load", "SCENE", "replace the scene now, as --scene does",
     [](Ctx& c, const Args& a) {
         std::string error;
         if (!c.world().loadSceneNow(a[0], error))
             c.bad("scene \"" + eng::excerpt(a[0]) + "\" not loaded: " + error);
     }},
    {"screen", "WIDTH HEIGHT", "change the screen size in pixels, as --screen does",
     [](Ctx& c, const Args& a) {
         const int width = c.integer(a[0], "WIDTH"), height = c.integer(a[1], "HEIGHT");
         if (width < 1 || height < 1) c.bad("screen expects a size of at least 1 x 1 pixels");
         eng::device(c.world()).setScreenSize(width, height);
     }},
    {"tick", "[N]", "N frame ticks (default 1)",
     [](Ctx& c, const Args& a) {
         // Without an argument one tick runs. Zero is accepted and asks for no ticks; only
         // negative counts are refused.
         const int n = a.empty() ? 1 : c.integer(a[0], "N");
         if (n < 0) c.bad("tick expects N >= 0");
         c.tick(n);
     }},
    {"run", "SECONDS", "frame ticks for SECONDS of real time (60 a second)",
     [](Ctx& c, const Args& a) {
         const double s = c.number(a[0], "SECONDS");
         // The frame count must fit the tick counter (about 414 days of game time).
         constexpr double kMostSeconds = static_cast<double>(std::numeric_limits<int>::max()) / 60.0;
         // The limit is the largest int divided by 60, about 35791394 seconds. It must be checked
         // before the conversion below, because a larger frame count would not fit the int that
         // tick() takes.
         if (s < 0 || s > kMostSeconds)
             c.bad("run expects SECONDS from 0 to " + std::to_string(static_cast<long long>(kMostSeconds)) +
                   ", got '" + eng::excerpt(a[0]) + "'");
         // Rounds to the nearest frame instead of cutting off: 0.5 seconds gives 30 ticks, 0.01
         // gives 0.6 and so 1, while 0.005 gives 0.3 and so none.
         c.tick(static_cast<int>(std::lround(s * 60.0)));
     }},
    {"touch down", "FINGER X Y", "a finger touches pixel X, Y (from the bottom-left corner)",
     [](Ctx& c, const Args& a) {
         eng::input(c.world()).touchDown(c.integer(a[0], "FINGER"),
                                         {c.number(a[1], "X"), c.number(a[2], "Y")});
     }},
    {"touch move", "FINGER X Y", "a finger that is down moves to X, Y",
     [](Ctx& c, const Args& a) { touch(c, a, &eng::Input::touchMove); }},
    {"touch up", "FINGER X Y", "a finger that is down lifts at X, Y",
     [](Ctx& c, const Args& a) { touch(c, a, &eng::Input::touchUp); }},
    {"mouse move", "X Y", "the pointer moves to pixel X, Y",
     [](Ctx& c, const Args& a) {
         eng::input(c.world()).mouseMove({c.number(a[0], "X"), c.number(a[1], "Y")});
     }},
    {"mouse down", "", "the pointer's button goes down",
     [](Ctx& c, const Args&) { eng::input(c.world()).mousePress(); }},
    {"mouse up", "", "the pointer's button comes up",
     [](Ctx& c, const Args&) { eng::input(c.world()).mouseRelease(); }},
    {"key down", "back|space|d", "a key goes down",
     [](Ctx& c, const Args& a) { eng::input(c.world()).keyPress(key(c, a[0])); }},
    {"key up", "back|space|d", "a key comes up",
     [](Ctx& c, const Args& a) { eng::input(c.world()).keyRelease(key(c, a[0])); }},
    {"suspend", "",
     "the game goes to the background (a lost focus, a minimised window, a hidden page): a level being "
     "played pauses, with no ad",
     [](Ctx& c, const Args&) {
         // The input is told of the event and the pause is then called here directly, so the level
         // does not have to wait for a later tick to be paused.
         eng::input(c.world()).note({eng::InputEvent::Kind::Suspend});
         game::pauseLevelInBackground(c.world());
     }},
    {"press", "OBJECT", "click an on-screen control (down and up)", press},
    {"hold", "OBJECT", "press an on-screen control and keep it down",
     [](Ctx& c, const Args& a) { control(c, a[0]).press(); }},
    {"release", "OBJECT", "let go of an on-screen control",
     [](Ctx& c, const Args& a) { control(c, a[0]).release(); }},
    {"call", "OBJECT Class.operation [ARG...]", "call a public operation", call},
    {"set", "OBJECT FIELD VALUE", "set a field (vectors as x,y,z)",
     [](Ctx& c, const Args& a) { c.writeField(c.fieldOf(c.object(a[0]), a[1]), a[2]); }},
    {"place", "OBJECT X Y Z", "move an object to a world position",
     [](Ctx& c, const Args& a) {
         c.object(a[0]).setPosition({c.number(a[1], "X"), c.number(a[2], "Y"), c.number(a[3], "Z")});
     }},
    {"spawn", "PREFAB NAME X Y Z", "add prefabs/PREFAB.json to the running scene as NAME at a world position",
     spawn},
    {"activate", "OBJECT", "switch an object on",
     [](Ctx& c, const Args& a) { c.object(a[0]).setActive(true); }},
    {"deactivate", "OBJECT", "switch an object off",
     [](Ctx& c, const Args& a) { c.object(a[0]).setActive(false); }},
    {"store set", "KEY int|float VALUE", "write a stored setting", storeSet},
    {"store delete", "KEY", "remove a stored setting",
     [](Ctx& c, const Args& a) { eng::store(c.world()).deleteKey(a[0]); }},
    {"expect scene", "NAME", "the loaded scene",
     [](Ctx& c, const Args& a) {
         if (c.world().loadedSceneName() != a[0])
             c.fail("scene \"" + eng::excerpt(a[0]) + "\"",
                    "\"" + eng::excerpt(c.world().loadedSceneName()) + "\"");
     }},
    {"expect active", "OBJECT yes|no", "the object's own active flag", expectActive},
    {"expect field", "OBJECT FIELD VALUE",
     "numbers to a relative 1e-5, bools yes/no, texts exact, references by name", expectField},
    {"expect text", "OBJECT [FIELD] \"TEXT\"", "the Text on OBJECT, or on the object FIELD refers to",
     expectText},
    {"expect slider", "OBJECT [FIELD] VALUE", "the Slider on OBJECT, or on the object FIELD refers to",
     expectSlider},
    {"expect key", "KEY VALUE|absent", "a stored setting (numbers to a relative 1e-5)", expectKey},
    {"expect log", "\"LINE\"", "a log line written since the last matched expect log", expectLog},
    {"expect nolog", "\"LINE\"", "no such log line since the last matched expect log", expectNoLog},
    {"expect timescale", "VALUE", "the global time scale",
     [](Ctx& c, const Args& a) {
         const float got = c.world().time().timeScale();
         if (!nearlyEqual(got, c.number(a[0], "VALUE"))) c.fail("time scale " + a[0], numberText(got));
     }},
    {"expect playing", "OBJECT yes|no", "whether the object's audio source plays", expectPlaying},
    {"expect sound", "CLIP yes|no", "whether some audio source plays that sound clip", expectSound},
    {"expect clip", "OBJECT CLIP", "the clip the object's animation player plays", expectClip},
    {"expect vibrations", "N", "the number of vibrations so far",
     [](Ctx& c, const Args& a) {
         const int want = c.integer(a[0], "N");
         if (eng::device(c.world()).vibrationCount() != want)
             c.fail(a[0] + " vibrations", std::to_string(eng::device(c.world()).vibrationCount()));
     }},
    {"expect url", "\"ADDRESS\"", "the last address opened",
     [](Ctx& c, const Args& a) {
         const std::string& got = eng::device(c.world()).lastUrl();
         if (got != a[0])
             c.fail("address \"" + eng::excerpt(a[0]) + "\"",
                    got.empty() ? "none opened" : "\"" + eng::excerpt(got) + "\"");
     }},
    {"expect position", "OBJECT X Y Z TOL", "the world position, within TOL", expectPosition},
    {"expect frame notblank", "", "the drawn frame shows something (windowed runs)",
     [](Ctx& c, const Args&) { frameCheck(c, frames(c).notBlank()); }},
    {"expect frame centre", "OBJECT", "part of OBJECT is drawn at the centre of the view (windowed runs)",
     [](Ctx& c, const Args& a) { frameCheck(c, frames(c).atCentre(c.object(a[0]))); }},
    {"expect frame draws", "OBJECT N",
     "N Renderers of OBJECT and its children are drawn in the frame, after culling (windowed runs)",
     [](Ctx& c, const Args& a) {
         frameCheck(c, frames(c).drawsRenderers(c.object(a[0]), c.integer(a[1], "N")));
     }},
    {"expect frame controls", "", "a touch anywhere presses the control drawn there (windowed runs)",
     [](Ctx& c, const Args&) { frameCheck(c, frames(c).controlsAsDrawn()); }},
    {"expect frame levelpictures", "",
     "the level pictures are rendered from their scenes, not blank (windowed runs)",
     [](Ctx& c, const Args&) { frameCheck(c, frames(c).levelPictures()); }},
    {"window click", "OBJECT",
     "a mouse click on OBJECT where it is drawn, through the window's own input (windowed runs)",
     windowClick},
    {"window press", "OBJECT",
     "the mouse's button goes down on OBJECT where it is drawn and stays down (windowed runs)",
     [](Ctx& c, const Args& a) { windowMouse(c, drawnCentre(c, a[0]), FrameView::MouseButton::Down); }},
    {"window move", "DX DY", "the window's mouse moves by DX, DY pixels (right, up) (windowed runs)",
     [](Ctx& c, const Args& a) {
         const glm::vec2 by{c.number(a[0], "DX"), c.number(a[1], "DY")};
         // The shift is added to the position the input holds now, so moves build on each other.
         // From 100, 50 a move by 10, -5 goes to 110, 45; a negative DY goes down, since pixels
         // count from the bottom.
         windowMouse(c, eng::input(c.world()).mousePosition() + by, FrameView::MouseButton::None);
     }},
    {"window release", "", "the window's mouse button comes up where the pointer is (windowed runs)",
     [](Ctx& c, const Args&) {
         windowMouse(c, eng::input(c.world()).mousePosition(), FrameView::MouseButton::Up);
     }},
    {"window key", "NAME down|up",
     "a key of the window's keyboard (Space, D, Left, Up, Escape...) goes down or up, through the window's "
     "own "
     "input (windowed runs)",
     [](Ctx& c, const Args& a) {
         const bool down = a[1] == "down";
         // The argument count says nothing about the words themselves, so anything other than
         // `down` or `up` is refused here. The key's name is left to the window, whose error text
         // comes back below.
         if (!down && a[1] != "up")
             c.bad("expected down or up after the key's name, got '" + eng::excerpt(a[1]) + "'");
         const std::string error = frames(c).key(a[0], down);
         if (!error.empty()) c.bad(error);
     }},
    {"window stick", "X Y",
     "a game controller's left stick held at X, Y (-1 to 1, up and right positive; 0 0 lets it go), "
     "through the window's own input (windowed runs)",
     [](Ctx& c, const Args& a) {
         const glm::vec2 at{c.number(a[0], "X"), c.number(a[1], "Y")};
         // Each axis is limited on its own, not the length of the stick's vector, so 1 1 is
         // accepted although it is about 1.41 long.
         if (std::abs(at.x) > 1.0f || std::abs(at.y) > 1.0f)
             c.bad("the stick goes from -1 to 1 each way, got " + a[0] + " " + a[1]);
         const std::string error = frames(c).stick(at);
         if (!error.empty()) c.bad(error);
     }},
    {"screenshot", "FILE", "write a PNG of the drawn frame (windowed runs)",
     [](Ctx& c, const Args& a) {
         const std::string error = frames(c).screenshot(a[0]);
         if (!error.empty()) c.bad(error);
     }},
    {"expect count", "NAME N", "live objects named NAME (those being destroyed do not count)", expectCount},
    {"platform", "android|iphone|other", "the platform's identity from now on (the pointer stays as it was)",
     setPlatform},
    {"pointer", "touch|mouse",
     "how the player points from now on: levels started later steer with the touch joystick or the mouse "
     "variant",
     [](Ctx& c, const Args& a) {
         eng::Pointer p;
         if (!eng::parsePointer(a[0], p))
             c.bad("unknown pointer '" + eng::excerpt(a[0]) + "' (touch or mouse)");
         eng::input(c.world()).setPointer(p);
     }},
    {"ads ready", "banner|interstitial|rewarded|location|video yes|no",
     "that kind of ad is loaded now and later loads fill (yes), or it is gone and later loads fail (no)",
     adsReady},
    {"ads delay", "KIND SECONDS", "seconds from a load of that kind of ad to its answer", adsDelay},
    {"ads restart", "[SETTING=VALUE...]",
     "the ad objects go; the next scene with an ad manager starts the ads again with these build settings",
     adsRestart},
    {"expect shown", "KIND|all N", "full-screen ads of that kind shown so far", expectShown},
    {"expect adcalls", "\"CALL\" N", "ad network calls recorded exactly as CALL", expectAdCalls},
    {"expect banner", "yes|no", "whether a banner is on screen", expectBanner},
    {"print adcalls", "",
     "the last 512 ad network calls, one a line, on standard output (a first line counts any earlier)",
     printAdCalls},
    {"print key", "KEY", "a stored setting, or absent, on standard output",
     [](Ctx& c, const Args& a) { c.out() << storedValueText(eng::store(c.world()), a[0]) << "\n"; }},
    {"print field", "OBJECT FIELD", "a field's value on standard output",
     [](Ctx& c, const Args& a) {
         c.out() << valueText(c.readField(c.fieldOf(c.object(a[0]), a[1]))) << "\n";
     }},
    {"print position", "OBJECT", "the world position as X Y Z on standard output",
     [](Ctx& c, const Args& a) { c.out() << vecText(c.object(a[0]).position()) << "\n"; }},
    {"print rotation", "OBJECT", "the world rotation as Euler degrees X Y Z on standard output",
     [](Ctx& c, const Args& a) { c.out() << vecText(c.object(a[0]).eulerAngles()) << "\n"; }},
    {"dump", "[OBJECT]", "the state of the world, or of one object's subtree, as JSON",
     [](Ctx& c, const Args& a) {
         c.out() << eng::jsonText(a.empty() ? dumpWorld(c.world()) : dumpObject(c.object(a[0])), 2) << "\n";
     }},
};

// Runs of blanks count as one separator and an empty text gives no words, so a row without
// arguments gets a count of zero.
std::vector<std::string> splitBlanks(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// How many words of `words` the command's name takes; 0 when it does not match.
size_t nameMatch(const DriverCommand& command, const std::vector<std::string>& words) {
    const std::vector<std::string> name = splitBlanks(command.name);
    // The words must match whole and in order. For `touch move 0 10 20` the row `touch move`
    // returns 2, while `touch` alone is shorter than that name and returns 0. The size test must
    // come first, or std::equal would read past the end of `words`.
    if (name.size() > words.size() || !std::equal(name.begin(), name.end(), words.begin())) return 0;
    return name.size();
}

// A bar ends a cell in a Markdown table, even inside backticks, so `yes|no` has to be written as
// `yes\|no` to stay in one cell.
std::string escapeBars(const std::string& text) {
    std::string out;
    for (char ch : text) out += ch == '|' ? std::string("\\|") : std::string(1, ch);
    return out;
}

}  // namespace

const std::vector<DriverCommand>& driverCommands() { return kCommands; }

// Derives the limits from the usage text: a bare word is required, a bracketed one optional, and
// one ending in `...]` lifts the upper limit. `OBJECT [FIELD] VALUE` gives at least 2 and at most
// 3. An optional argument must be written as a single word, because `[A B]` would count as one
// optional and one required.
ArgCount argCount(const DriverCommand& command) {
    ArgCount n{0, 0};
    for (const std::string& w : splitBlanks(command.args)) {
        // Tested before the bracket, since such a word may also start with `[` and would then
        // count as just one optional argument.
        if (w.ends_with("...]"))
            n.max = kAnyCount;
        else if (w.front() == '[')
            n.max += n.max == kAnyCount ? 0 : 1;
        else {
            ++n.min;
            // Once the upper limit is kAnyCount it must stay so; adding to it would lose the mark
            // that any number is accepted.
            n.max += n.max == kAnyCount ? 0 : 1;
        }
    }
    return n;
}

std::string usageOf(const DriverCommand& command) {
    return *command.args ? std::string(command.name) + " " + command.args : std::string(command.name);
}

// `words` must hold at least one word, as words[0] is read when no name matches. Throws through
// the context for an unknown command or a wrong count, and lets through whatever the handler
// throws.
void runCommand(CommandContext& context, const std::vector<std::string>& words) {
    const DriverCommand* found = nullptr;
    size_t nameWords = 0;
    for (const DriverCommand& command : kCommands)
        if (const size_t n = nameMatch(command, words); n > nameWords) {
            found = &command;
            nameWords = n;
        }
    if (!found) {
        // A known first word with an unknown second one: list the forms it has.
        std::string forms;
        // With `expect` and an unknown second word, each row whose name starts with `expect` is
        // listed. If no row shares the first word, the command itself is unknown.
        for (const DriverCommand& command : kCommands)
            if (splitBlanks(command.name).front() == words[0])
                forms += (forms.empty() ? "" : " | ") + usageOf(command);
        if (forms.empty()) context.bad("unknown command '" + eng::excerpt(words[0]) + "'");
        context.bad("usage: " + forms);
    }
    // Leaves out the words of the name, so handlers count from the first real argument: `touch
    // down 0 10 20` gives 0, 10 and 20.
    const Args args(words.begin() + static_cast<std::ptrdiff_t>(nameWords), words.end());
    const ArgCount count = argCount(*found);
    if (args.size() < count.min || args.size() > count.max) context.bad("usage: " + usageOf(*found));
    found->run(context, args);
}

std::string commandHelp() {
    size_t width = 0;
    // The widest usage is needed before any line is written, so the rows are gone through twice.
    // It also keeps the unsigned subtraction below from wrapping: with a width of 10, a usage of 6
    // characters gets 4 + 2 blanks.
    for (const DriverCommand& command : kCommands) width = std::max(width, usageOf(command).size());
    std::string out;
    for (const DriverCommand& command : kCommands) {
        const std::string usage = usageOf(command);
        out += "  " + usage + std::string(width - usage.size() + 2, ' ') + command.meaning + "\n";
    }
    return out;
}

std::string commandMarkdown() {
    std::string out = "| command | meaning |\n| --- | --- |\n";
    for (const DriverCommand& command : kCommands)
        out += "| `" + escapeBars(usageOf(command)) + "` | " + escapeBars(command.meaning) + " |\n";
    return out;
}

}  // namespace app
