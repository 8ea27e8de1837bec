/*
 * Gives the driver commands their shared tools: running frames, reading words as values, and
 * finding objects, components and fields. Problems leave as exceptions. bad() is for input that
 * makes no sense, fail() for a sensible request that the game's present state does not meet. Field
 * access goes in two steps: fieldOf() turns a text into a FieldAt, which readField() and
 * writeField() then use.
 */
#include "app/command_context.h"

#include <algorithm>
#include <cmath>

#include "app/field_text.h"
#include "app/parse_number.h"
#include "app/quit_signals.h"
#include "engine/core/input_excerpt.h"
#include "engine/scene/object_path.h"
#include "engine/scene/scene_library.h"

namespace app {

void CommandContext::bad(const std::string& message) const { throw CommandStop{kBadInput, message}; }

void CommandContext::fail(const std::string& expected, const std::string& got) const {
    throw CommandStop{kExpectationFailed, "expected " + expected + ", got " + got};
}

// Runs the frames one by one and looks for a quit signal before each, so a long wait can be
// stopped part way. The hooks are optional. afterTick comes before the error check, so it also
// sees a frame whose scene switch failed.
void CommandContext::tick(int frames) const {
    for (int i = 0; i < frames; ++i) {
        if (const int signal = quitSignal()) throw QuitRequest{signal};
        if (beforeTick) beforeTick();
        world_.runFrame();
        if (afterTick) afterTick();
        if (!world_.sceneError().empty()) {
            const std::string e = world_.sceneError();
            bad("scene switch failed: " + e);
        }
    }
}

float CommandContext::number(const std::string& text, const char* what) const {
    float v = 0.0f;
    if (!parseNumber(text, v))
        bad(std::string("expected a number for ") + what + ", got '" + eng::excerpt(text) + "'");
    // "inf" and "nan" parse as floats; no command can use them.
    if (!std::isfinite(v))
        bad(std::string("expected a finite number for ") + what + ", got '" + eng::excerpt(text) + "'");
    return v;
}

int CommandContext::integer(const std::string& text, const char* what) const {
    int v = 0;
    if (!parseNumber(text, v))
        bad(std::string("expected a whole number for ") + what + ", got '" + eng::excerpt(text) + "'");
    return v;
}

// The words must match exactly, so "Yes" is refused. No return follows bad(), which throws.
bool CommandContext::yesNo(const std::string& text) const {
    if (text == "yes" || text == "true") return true;
    if (text == "no" || text == "false") return false;
    bad("expected yes or no, got '" + eng::excerpt(text) + "'");
}

namespace {

eng::GameObject* findObject(eng::World& world, const std::string& path) {
    // A copy, since the order is changed: active objects move to the front and both groups keep
    // their own order. With A and C hidden, A B C D becomes B D A C, so the resolver meets the
    // active bearers of a shared name first.
    std::vector<eng::GameObject*> named = world.objects();
    std::stable_partition(named.begin(), named.end(),
                          [](const eng::GameObject* o) { return o->activeInHierarchy(); });
    std::string error;
    return eng::resolveObjectPath(path, eng::PathStart{named}, error);
}

// Object references set by the driver: paths from no particular object.
class DriverRefs : public eng::RefResolver {
public:
    explicit DriverRefs(eng::World& world) : world_(world) {}
    // The object that owns the field is ignored: a reference given by the driver is looked up from
    // the whole world, as the commands' own paths are.
    eng::GameObject* resolve(const std::string& ref, eng::GameObject&, std::string& error) override {
        eng::GameObject* o = findObject(world_, ref);
        if (!o) error = "no object \"" + eng::excerpt(ref) + "\"";
        return o;
    }
    bool clipLength(const std::string& clip, float& seconds) override {
        // Without a scene library the answer is false and seconds is left as it was.
        const eng::SceneLibrary* lib = world_.sceneLibrary();
        return lib && lib->clipLength(clip, seconds);
    }

private:
    eng::World& world_;
};

}  // namespace

eng::GameObject& CommandContext::object(const std::string& path) const {
    eng::GameObject* o = findObject(world_, path);
    // A missing object is a failed expectation and not bad input, as it depends on what the game
    // has made so far.
    if (!o) fail("an object \"" + eng::excerpt(path) + "\"", "none");
    return *o;
}

eng::Component& CommandContext::component(eng::GameObject& obj, const std::string& className) const {
    // A class the registry does not know is bad input; a known class that this object lacks is a
    // failed expectation.
    if (!eng::Registry::global().find(className)) bad("unknown class '" + eng::excerpt(className) + "'");
    eng::Component* c = obj.getComponent(className);
    if (!c) fail("a " + className + " on \"" + eng::excerpt(obj.name()) + "\"", "none");
    return *c;
}

// Takes "Class.field" or "Class.field[index]". For "Bag.items[2]" the name is first "items[2]",
// with the bracket at 5. The index text is the 8 - 5 - 2 = 1 character from position 6, "2", and
// the name is cut to "items". An index of -1 means the whole field.
CommandContext::FieldAt CommandContext::fieldOf(eng::GameObject& obj, const std::string& spec) const {
    const size_t dot = spec.find('.');
    if (dot == std::string::npos) bad("expected Class.field, got '" + eng::excerpt(spec) + "'");
    const std::string cls = spec.substr(0, dot);
    std::string name = spec.substr(dot + 1);
    int index = -1;
    if (const size_t br = name.find('['); br != std::string::npos) {
        if (name.back() != ']') bad("expected Class.field[index], got '" + eng::excerpt(spec) + "'");
        index = integer(name.substr(br + 1, name.size() - br - 2), "the index");
        if (index < 0) bad("an index counts from 0, got " + std::to_string(index));
        name = name.substr(0, br);
    }
    // The class and field are looked up before the component, so a misspelt name is reported as
    // such even when the object has no such component.
    const eng::ClassInfo* info = eng::Registry::global().find(cls);
    if (!info) bad("unknown class '" + eng::excerpt(cls) + "'");
    const eng::FieldInfo* f = info->field(name);
    if (!f) bad(cls + " has no field '" + eng::excerpt(name) + "'");
    return {&component(obj, cls), f, index};
}

// Indexing a field that is not an array is bad input. An index past the end is a failed
// expectation, since the length can change during play.
eng::Value CommandContext::readField(const FieldAt& f) const {
    eng::Value v = f.field->get(*f.component);
    if (f.index < 0) return v;
    if (!v.isArray()) bad(f.field->name + " is not an array");
    if (static_cast<size_t>(f.index) >= v.size())
        fail("an entry " + std::to_string(f.index) + " of " + f.field->name,
             "an array of " + std::to_string(v.size()));
    return v[static_cast<size_t>(f.index)];
}

void CommandContext::writeField(const FieldAt& f, const std::string& text) const {
    DriverRefs refs(world_);
    eng::Value value;
    if (f.index >= 0) {
        // Called for its checks alone; the entry it returns is dropped. Fields are set whole, so
        // the array is fetched, one entry replaced, and all of it handed back to set().
        readField(f);  // the entry exists
        value = f.field->get(*f.component);
        // The text is read by the kind of an element, not by that of the array.
        value[static_cast<size_t>(f.index)] = textToValue(elementKind(f.field->kind), text);
    } else {
        value = textToValue(f.field->kind, text);
    }
    try {
        f.field->set(*f.component, value, refs);
    } catch (const eng::FieldError& e) {
        // Puts the class and field in front of the setter's own message and makes it a command
        // error.
        bad(f.component->className() + "." + f.field->name + ": " + e.what());
    }
}

eng::Component& CommandContext::referencedComponent(eng::GameObject& obj, const std::string& fieldSpec,
                                                    const std::string& className) const {
    const eng::Value ref = readField(fieldOf(obj, fieldSpec));
    // A field that holds something other than text refers to no object, which is a failed
    // expectation showing the value found.
    if (!ref.isText()) fail(fieldSpec + " to refer to an object", valueText(ref));
    // The field holds a path; find that object the way the driver finds any.
    return component(object(ref.text()), className);
}

}  // namespace app
