#include "app/scenario_runner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/script_words.h"
#include "app/state_dump.h"
#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_library.h"
#include "engine/widgets/widgets.h"

namespace app {

namespace {

struct Abort {
    int code;
    std::string message;
};

std::string numberText(double v) {
    const float f = static_cast<float>(v);
    if (static_cast<double>(f) == v || std::abs(static_cast<double>(f) - v) <= std::abs(v) * 1e-7) {
        char buf[32];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
        return std::string(buf, p);
    }
    char buf[40];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

// One line of text for a field value.
std::string valueText(const eng::Json& j) {
    if (j.is_null()) return "none";
    if (j.is_boolean()) return j.get<bool>() ? "yes" : "no";
    if (j.is_number_integer()) return std::to_string(j.get<int64_t>());
    if (j.is_number_unsigned()) return std::to_string(j.get<uint64_t>());
    if (j.is_number()) return numberText(j.get<double>());
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array() && !j.empty() &&
        std::all_of(j.begin(), j.end(), [](const eng::Json& e) { return e.is_number(); })) {
        std::string out;
        for (const auto& e : j) out += (out.empty() ? "" : " ") + valueText(e);
        return out;
    }
    return j.dump();
}

std::string vecText(glm::vec3 v) { return numberText(v.x) + " " + numberText(v.y) + " " + numberText(v.z); }

}  // namespace

bool nearlyEqual(double a, double b) {
    if (a == b) return true;
    return std::abs(a - b) <= 1e-5 * std::max(std::abs(a), std::abs(b));
}

ScenarioRunner::ScenarioRunner(eng::World& world, std::ostream& out, std::ostream& err)
    : world_(world), out_(out), err_(err) {}

void ScenarioRunner::bad(const std::string& message) const { throw Abort{kBadInput, message}; }
void ScenarioRunner::fail(const std::string& expected, const std::string& got) const {
    throw Abort{kExpectationFailed, "expected " + expected + ", got " + got};
}

void ScenarioRunner::need(const std::vector<std::string>& w, size_t min, size_t max,
                          const char* usage) const {
    if (w.size() < min || w.size() > max) bad(std::string("usage: ") + usage);
}

int ScenarioRunner::run(std::istream& script, const std::string& scriptName) {
    script_ = scriptName;
    std::string text;
    line_ = 0;
    while (std::getline(script, text)) {
        ++line_;
        std::vector<std::string> words;
        std::string error;
        try {
            if (!splitWords(text, words, error)) bad(error);
            if (!words.empty()) execute(words);
        } catch (const Abort& a) {
            err_ << script_ << ":" << line_ << ": " << a.message << "\n";
            return a.code;
        }
    }
    return kOk;
}

int ScenarioRunner::runFrames(int frames) {
    try {
        tick(frames);
    } catch (const Abort& a) {
        err_ << a.message << "\n";
        return a.code;
    }
    return kOk;
}

void ScenarioRunner::tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        world_.runFrame();
        if (!world_.sceneError().empty()) {
            const std::string e = world_.sceneError();
            bad("scene switch failed: " + e);
        }
    }
}

float ScenarioRunner::number(const std::string& text, const char* what) const {
    float v = 0.0f;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end)
        bad(std::string("expected a number for ") + what + ", got '" + text + "'");
    return v;
}

int ScenarioRunner::integer(const std::string& text, const char* what) const {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end)
        bad(std::string("expected a whole number for ") + what + ", got '" + text + "'");
    return v;
}

bool ScenarioRunner::yesNo(const std::string& text) const {
    if (text == "yes" || text == "true") return true;
    if (text == "no" || text == "false") return false;
    bad("expected yes or no, got '" + text + "'");
}

eng::GameObject& ScenarioRunner::object(const std::string& ref) const {
    const size_t slash = ref.find('/');
    const std::string first = ref.substr(0, slash);
    eng::GameObject* base = world_.find(first);
    if (!base)
        for (eng::GameObject* o : world_.objects())
            if (o->name() == first) {
                base = o;
                break;
            }
    if (base && slash != std::string::npos) base = base->findPath(ref.substr(slash + 1));
    if (!base) fail("an object \"" + ref + "\"", "none");
    return *base;
}

eng::Component& ScenarioRunner::component(eng::GameObject& obj, const std::string& className) const {
    if (!eng::Registry::global().find(className)) bad("unknown class '" + className + "'");
    eng::Component* c = obj.getComponent(className);
    if (!c) fail("a " + className + " on \"" + obj.name() + "\"", "none");
    return *c;
}

ScenarioRunner::FieldAt ScenarioRunner::fieldOf(eng::GameObject& obj, const std::string& spec) const {
    const size_t dot = spec.find('.');
    if (dot == std::string::npos) bad("expected Class.field, got '" + spec + "'");
    const std::string cls = spec.substr(0, dot);
    std::string name = spec.substr(dot + 1);
    int index = -1;
    if (const size_t br = name.find('['); br != std::string::npos) {
        if (name.back() != ']') bad("expected Class.field[index], got '" + spec + "'");
        index = integer(name.substr(br + 1, name.size() - br - 2), "the index");
        if (index < 0) bad("an index counts from 0, got " + std::to_string(index));
        name = name.substr(0, br);
    }
    const eng::ClassInfo* info = eng::Registry::global().find(cls);
    if (!info) bad("unknown class '" + cls + "'");
    const eng::FieldInfo* f = info->field(name);
    if (!f) bad(cls + " has no field '" + name + "'");
    return {&component(obj, cls), f, index};
}

eng::Json ScenarioRunner::readField(const FieldAt& f) const {
    eng::Json v = f.field->get(*f.component);
    if (f.index < 0) return v;
    if (!v.is_array()) bad(f.field->name + " is not an array");
    if (static_cast<size_t>(f.index) >= v.size())
        fail("an entry " + std::to_string(f.index) + " of " + f.field->name,
             "an array of " + std::to_string(v.size()));
    return v[static_cast<size_t>(f.index)];
}

namespace {

class DriverRefs : public eng::RefResolver {
public:
    explicit DriverRefs(std::function<eng::GameObject*(const std::string&)> find) : find_(std::move(find)) {}
    eng::GameObject* resolve(const std::string& ref, eng::GameObject&, std::string& error) override {
        eng::GameObject* o = find_(ref);
        if (!o) error = "no object \"" + ref + "\"";
        return o;
    }
    bool clipLength(const std::string& clip, float& seconds) override {
        return lib_ && lib_->clipLength(clip, seconds);
    }
    const eng::SceneLibrary* lib_ = nullptr;

private:
    std::function<eng::GameObject*(const std::string&)> find_;
};

// Text from a script line to the JSON a field of `kind` takes.
eng::Json textToJson(eng::FieldKind kind, const std::string& text) {
    using K = eng::FieldKind;
    switch (kind) {
        case K::Bool:
            if (text == "yes" || text == "true") return true;
            if (text == "no" || text == "false") return false;
            return text;  // refused by the field with a clear message
        case K::Int:
        case K::Float: {
            try {
                size_t used = 0;
                if (kind == K::Int) {
                    long long v = std::stoll(text, &used);
                    if (used == text.size()) return v;
                } else {
                    double v = std::stod(text, &used);
                    if (used == text.size()) return v;
                }
            } catch (...) {
            }
            return text;
        }
        case K::String:
        case K::Object:
        case K::Component:
        case K::AudioClip:
            return text;
        default: {
            // vectors as "x,y,z" or JSON; everything else as JSON
            if (!text.empty() && text[0] != '[' && text[0] != '{' && text.find(',') != std::string::npos) {
                eng::Json arr = eng::Json::array();
                std::stringstream ss(text);
                std::string part;
                while (std::getline(ss, part, ',')) {
                    try {
                        arr.push_back(std::stod(part));
                    } catch (...) {
                        return text;
                    }
                }
                return arr;
            }
            eng::Json parsed = eng::Json::parse(text, nullptr, false);
            return parsed.is_discarded() ? eng::Json(text) : parsed;
        }
    }
}

eng::FieldKind elementKind(eng::FieldKind k) {
    using K = eng::FieldKind;
    switch (k) {
        case K::BoolArray:
            return K::Bool;
        case K::IntArray:
            return K::Int;
        case K::FloatArray:
            return K::Float;
        case K::StringArray:
            return K::String;
        case K::ObjectArray:
            return K::Object;
        case K::Vec3Array:
            return K::Vec3;
        default:
            return K::Custom;
    }
}

}  // namespace

void ScenarioRunner::writeField(const FieldAt& f, const std::string& text) {
    DriverRefs refs([this](const std::string& r) -> eng::GameObject* {
        try {
            return &object(r);
        } catch (const Abort&) {
            return nullptr;
        }
    });
    refs.lib_ = world_.sceneLibrary();
    eng::Json value;
    if (f.index >= 0) {
        value = f.field->get(*f.component);
        if (!value.is_array()) bad(f.field->name + " is not an array");
        if (static_cast<size_t>(f.index) >= value.size())
            fail("an entry " + std::to_string(f.index) + " of " + f.field->name,
                 "an array of " + std::to_string(value.size()));
        value[static_cast<size_t>(f.index)] = textToJson(elementKind(f.field->kind), text);
    } else {
        value = textToJson(f.field->kind, text);
    }
    try {
        f.field->set(*f.component, value, refs);
    } catch (const eng::FieldError& e) {
        bad(f.component->className() + "." + f.field->name + ": " + e.what());
    }
}

eng::Component* ScenarioRunner::referencedComponent(eng::GameObject& obj, const std::string& fieldSpec,
                                                    const std::string& className) const {
    const FieldAt f = fieldOf(obj, fieldSpec);
    const eng::Json ref = readField(f);
    if (!ref.is_string()) fail(fieldSpec + " to refer to an object", valueText(ref));
    // The field holds a name; find that object among the ones the field could see.
    eng::GameObject& target = object(ref.get<std::string>());
    return &component(target, className);
}

void ScenarioRunner::execute(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    eng::Input& in = world_.input();
    if (cmd == "tick") {
        need(w, 1, 2, "tick [N]");
        const int n = w.size() == 2 ? integer(w[1], "N") : 1;
        if (n < 0) bad("tick expects N >= 0");
        tick(n);
    } else if (cmd == "load") {
        need(w, 2, 2, "load SCENE");
        std::string error;
        if (!world_.loadSceneNow(w[1], error)) bad("scene \"" + w[1] + "\" not loaded: " + error);
    } else if (cmd == "screen") {
        need(w, 3, 3, "screen WIDTH HEIGHT");
        const int width = integer(w[1], "WIDTH"), height = integer(w[2], "HEIGHT");
        if (width < 1 || height < 1) bad("screen expects a size of at least 1 x 1 pixels");
        world_.device().setScreenSize(width, height);
    } else if (cmd == "run") {
        need(w, 2, 2, "run SECONDS");
        const float s = number(w[1], "SECONDS");
        if (s < 0) bad("run expects SECONDS >= 0");
        tick(static_cast<int>(std::lround(static_cast<double>(s) * 60.0)));
    } else if (cmd == "touch") {
        need(w, 5, 5, "touch down|move|up FINGER X Y");
        const int finger = integer(w[2], "FINGER");
        const glm::vec2 p{number(w[3], "X"), number(w[4], "Y")};
        if (w[1] == "down")
            in.touchDown(finger, p);
        else if (w[1] == "move") {
            if (!in.touchMove(finger, p)) bad("finger " + w[2] + " is not down");
        } else if (w[1] == "up") {
            if (!in.touchUp(finger, p)) bad("finger " + w[2] + " is not down");
        } else
            bad("usage: touch down|move|up FINGER X Y");
    } else if (cmd == "mouse") {
        if (w.size() == 4 && w[1] == "move")
            in.mouseMove({number(w[2], "X"), number(w[3], "Y")});
        else if (w.size() == 2 && w[1] == "down")
            in.mousePress();
        else if (w.size() == 2 && w[1] == "up")
            in.mouseRelease();
        else
            bad("usage: mouse move X Y | mouse down | mouse up");
    } else if (cmd == "key") {
        need(w, 3, 3, "key down|up back|space|d");
        eng::Key key;
        if (!eng::parseKey(w[2], key)) bad("unknown key '" + w[2] + "' (back, space or d)");
        if (w[1] == "down")
            in.keyPress(key);
        else if (w[1] == "up")
            in.keyRelease(key);
        else
            bad("usage: key down|up back|space|d");
    } else if (cmd == "press" || cmd == "hold" || cmd == "release") {
        need(w, 2, 2, "press|hold|release OBJECT");
        eng::GameObject& obj = object(w[1]);
        auto* button = obj.getComponent<eng::Button>();
        if (!button) fail("an on-screen control on \"" + w[1] + "\"", "none");
        if (!obj.activeInHierarchy()) fail("\"" + w[1] + "\" on screen", "an inactive control");
        if (cmd == "press") {
            if (!button->interactable && button->onPress.empty() && button->onRelease.empty())
                fail("\"" + w[1] + "\" to be interactable", "not interactable");
            button->press();
            button->release();
        } else if (cmd == "hold") {
            button->press();
        } else {
            button->release();
        }
    } else if (cmd == "call") {
        if (w.size() < 3) bad("usage: call OBJECT Class.operation [ARG...]");
        eng::GameObject& obj = object(w[1]);
        const size_t dot = w[2].find('.');
        if (dot == std::string::npos) bad("expected Class.operation, got '" + w[2] + "'");
        eng::Component& c = component(obj, w[2].substr(0, dot));
        const eng::OpInfo* op = c.classInfo().op(w[2].substr(dot + 1));
        if (!op) bad(c.className() + " has no public operation '" + w[2].substr(dot + 1) + "'");
        if (w.size() - 3 != op->params.size())
            bad(w[2] + " takes " + std::to_string(op->params.size()) + " argument(s), got " +
                std::to_string(w.size() - 3));
        std::vector<eng::Json> args;
        for (size_t i = 3; i < w.size(); ++i) args.push_back(textToJson(op->params[i - 3], w[i]));
        std::string error;
        if (!world_.callOperation(c, op->name, args, error)) bad(error);
    } else if (cmd == "set") {
        need(w, 4, 4, "set OBJECT FIELD VALUE");
        eng::GameObject& obj = object(w[1]);
        writeField(fieldOf(obj, w[2]), w[3]);
    } else if (cmd == "place") {
        need(w, 5, 5, "place OBJECT X Y Z");
        object(w[1]).setPosition({number(w[2], "X"), number(w[3], "Y"), number(w[4], "Z")});
    } else if (cmd == "activate" || cmd == "deactivate") {
        need(w, 2, 2, "activate|deactivate OBJECT");
        object(w[1]).setActive(cmd == "activate");
    } else if (cmd == "store") {
        if (w.size() == 5 && w[1] == "set") {
            if (w[3] == "int")
                world_.store().setInt(w[2], integer(w[4], "VALUE"));
            else if (w[3] == "float")
                world_.store().setFloat(w[2], number(w[4], "VALUE"));
            else
                bad("usage: store set KEY int|float VALUE");
        } else if (w.size() == 3 && w[1] == "delete") {
            world_.store().deleteKey(w[2]);
        } else {
            bad("usage: store set KEY int|float VALUE | store delete KEY");
        }
    } else if (cmd == "print") {
        if (w.size() == 3 && w[1] == "key") {
            out_ << storedValueText(world_.store(), w[2]) << "\n";
        } else if (w.size() == 4 && w[1] == "field") {
            eng::GameObject& obj = object(w[2]);
            out_ << valueText(readField(fieldOf(obj, w[3]))) << "\n";
        } else if (w.size() == 3 && w[1] == "position") {
            out_ << vecText(object(w[2]).position()) << "\n";
        } else if (w.size() == 3 && w[1] == "rotation") {
            out_ << vecText(object(w[2]).eulerAngles()) << "\n";
        } else {
            bad("usage: print key KEY | print field OBJECT FIELD | print position OBJECT | print rotation "
                "OBJECT");
        }
    } else if (cmd == "dump") {
        need(w, 1, 2, "dump [OBJECT]");
        out_ << (w.size() == 2 ? dumpObject(object(w[1])) : dumpWorld(world_)).dump(2) << "\n";
    } else if (cmd == "expect") {
        if (w.size() < 2) bad("usage: expect WHAT ...");
        const std::string& what = w[1];
        if (what == "scene") {
            need(w, 3, 3, "expect scene NAME");
            if (world_.loadedSceneName() != w[2])
                fail("scene \"" + w[2] + "\"", "\"" + world_.loadedSceneName() + "\"");
        } else if (what == "active") {
            need(w, 4, 4, "expect active OBJECT yes|no");
            const bool want = yesNo(w[3]);
            const bool got = object(w[2]).activeSelf();
            if (want != got) fail("\"" + w[2] + "\" active " + w[3], got ? "yes" : "no");
        } else if (what == "field") {
            need(w, 5, 5, "expect field OBJECT FIELD VALUE");
            eng::GameObject& obj = object(w[2]);
            const FieldAt f = fieldOf(obj, w[3]);
            const eng::Json got = readField(f);
            const eng::FieldKind kind = f.index >= 0 ? elementKind(f.field->kind) : f.field->kind;
            const eng::Json want = textToJson(kind, w[4]);
            bool same;
            if (got.is_number() && want.is_number()) {
                same = nearlyEqual(got.get<double>(), want.get<double>());
            } else if (got.is_array() && want.is_array() && got.size() == want.size()) {
                same = true;
                for (size_t i = 0; i < got.size(); ++i)
                    same = same && (got[i].is_number() && want[i].is_number()
                                        ? nearlyEqual(got[i].get<double>(), want[i].get<double>())
                                        : got[i] == want[i]);
            } else if (got.is_null()) {
                same = w[4] == "none" || w[4].empty();
            } else {
                same = valueText(got) == valueText(want);
            }
            if (!same) fail(w[3] + " = " + w[4], valueText(got));
        } else if (what == "text") {
            need(w, 4, 5, "expect text OBJECT [FIELD] \"TEXT\"");
            eng::GameObject& obj = object(w[2]);
            eng::Component* c =
                w.size() == 5 ? referencedComponent(obj, w[3], "Text") : &component(obj, "Text");
            const std::string& got = static_cast<eng::Text*>(c)->text;
            if (got != w.back()) fail("text \"" + w.back() + "\"", "\"" + got + "\"");
        } else if (what == "slider") {
            need(w, 4, 5, "expect slider OBJECT [FIELD] VALUE");
            eng::GameObject& obj = object(w[2]);
            eng::Component* c =
                w.size() == 5 ? referencedComponent(obj, w[3], "Slider") : &component(obj, "Slider");
            const float got = static_cast<eng::Slider*>(c)->value;
            if (!nearlyEqual(got, number(w.back(), "VALUE"))) fail("slider " + w.back(), numberText(got));
        } else if (what == "key") {
            need(w, 4, 4, "expect key KEY VALUE|absent");
            const std::string got = storedValueText(world_.store(), w[2]);
            bool same = got == w[3];
            if (!same && w[3] != "absent" && got != "absent") {
                double a = 0, b = 0;
                try {
                    a = std::stod(got);
                    b = std::stod(w[3]);
                    same = nearlyEqual(a, b);
                } catch (...) {
                    bad("expect key takes a number or absent, got '" + w[3] + "'");
                }
            }
            if (!same) fail("key " + w[2] + " = " + w[3], got);
        } else if (what == "log" || what == "nolog") {
            need(w, 3, 3, "expect log|nolog \"LINE\"");
            const auto& lines = world_.log().lines();
            size_t found = lines.size();
            for (size_t i = logCursor_; i < lines.size(); ++i)
                if (lines[i] == w[2]) {
                    found = i;
                    break;
                }
            if (what == "log") {
                if (found == lines.size()) {
                    std::string recent =
                        lines.size() > logCursor_ ? "\"" + lines.back() + "\" last" : "no new line";
                    fail("a log line \"" + w[2] + "\"",
                         recent + " (" + std::to_string(lines.size() - logCursor_) + " new lines)");
                }
                logCursor_ = found + 1;
            } else if (found != lines.size()) {
                fail("no log line \"" + w[2] + "\"", "one");
            }
        } else if (what == "timescale") {
            need(w, 3, 3, "expect timescale VALUE");
            const float got = world_.time().timeScale();
            if (!nearlyEqual(got, number(w[2], "VALUE"))) fail("time scale " + w[2], numberText(got));
        } else if (what == "playing") {
            need(w, 4, 4, "expect playing OBJECT yes|no");
            eng::GameObject& obj = object(w[2]);
            auto* src = obj.getComponent<eng::AudioSource>();
            if (!src) fail("an audio source on \"" + w[2] + "\"", "none");
            if (src->isPlaying() != yesNo(w[3]))
                fail("\"" + w[2] + "\" playing " + w[3], src->isPlaying() ? "yes" : "no");
        } else if (what == "clip") {
            need(w, 4, 4, "expect clip OBJECT CLIP");
            eng::GameObject& obj = object(w[2]);
            auto* anim = obj.getComponent<eng::Animation>();
            if (!anim) fail("an animation player on \"" + w[2] + "\"", "none");
            if (anim->currentClip() != w[3]) fail("clip \"" + w[3] + "\"", "\"" + anim->currentClip() + "\"");
        } else if (what == "vibrations") {
            need(w, 3, 3, "expect vibrations N");
            const int want = integer(w[2], "N");
            if (world_.device().vibrationCount() != want)
                fail(w[2] + " vibrations", std::to_string(world_.device().vibrationCount()));
        } else if (what == "url") {
            need(w, 3, 3, "expect url \"ADDRESS\"");
            const std::string& got = world_.device().lastUrl();
            if (got != w[2])
                fail("address \"" + w[2] + "\"", got.empty() ? "none opened" : "\"" + got + "\"");
        } else if (what == "position") {
            need(w, 7, 7, "expect position OBJECT X Y Z TOL");
            const glm::vec3 want{number(w[3], "X"), number(w[4], "Y"), number(w[5], "Z")};
            const float tol = number(w[6], "TOL");
            const glm::vec3 got = object(w[2]).position();
            if (glm::length(got - want) > tol)
                fail("\"" + w[2] + "\" at " + vecText(want) + " within " + w[6], vecText(got));
        } else {
            bad("unknown expectation '" + what + "'");
        }
    } else {
        bad("unknown command '" + cmd + "'");
    }
}

}  // namespace app
