// The streaming reader of plain scenes against the full reader: the same files give the
// same objects, fields, order and errors, and the reader declines every file whose
// reading it does not share with the full one (which then gives its usual answer).
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/scene/plain_scene.h"
#include "engine/scene/registry.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Both readPlainScene and SceneLibrary are given this limit, so the two readers must stop at the
// same count. It is low enough that the cases can write out a scene of exactly 100 objects and one
// of 101.
constexpr int kLimit = 100;  // objects per scene

// `objects` is pasted between the brackets unparsed, so broken JSON reaches the readers as
// written. It may hold several objects: "{...}, {...}" makes two roots.
std::string scene(const std::string& objects) { return "{\"objects\": [" + objects + "]}"; }

// One TestRecorder whose "label" field holds `value` as written.
std::string labelled(const std::string& value) {
    // A text must bring its own quotes: labelled("12") gives the number 12, while
    // labelled(R"("hi")") gives a text. Because the label comes last in the component, `value` may
    // also carry further fields after a comma, as the "fields in any order" case does.
    return scene(R"({"name": "A", "components": [{"type": "TestRecorder", "label": )" + value + "}]}");
}

// Hexadecimal notation shows a float exactly, so values one rounding step apart give different
// texts, and -0.0 keeps its sign where == would call it equal to 0. Widening to double for printf
// loses nothing.
std::string bits(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
    return text;
}

std::string bits(glm::vec3 v) { return bits(v.x) + " " + bits(v.y) + " " + bits(v.z); }

// Everything a build leaves in the world, one line per object and component.
std::string describe(const std::vector<eng::GameObject*>& created) {
    // Objects are listed in the order of `created`, so a reader that built the right objects in
    // another order would give a different text. Parents appear by name, with "-" for a root.
    std::ostringstream out;
    for (const eng::GameObject* o : created) {
        out << '"' << o->name() << "\" parent=" << (o->parent() ? o->parent()->name() : "-")
            << " tag=" << o->tag() << " active=" << o->activeSelf() << " survives=" << o->survivesSceneLoad()
            << " pos=" << bits(o->localPosition()) << " rot=" << bits(o->localRotation().x) << ","
            << bits(o->localRotation().y) << "," << bits(o->localRotation().z) << ","
            << bits(o->localRotation().w) << " scale=" << bits(o->localScale()) << "\n";
        for (const auto& c : o->components()) {
            out << "  " << c->className() << " enabled=" << c->enabled();
            // The fields come from the class's own registration, so a newly registered field joins
            // the comparison without a change here.
            for (const eng::FieldInfo& f : c->classInfo().fields)
                out << " " << f.name << "=" << f.get(*c).dump();
            out << "\n";
        }
    }
    return out.str();
}

// What one build produced, held as plain text so that it outlives the world it came from and can
// be compared with another build's.
struct Outcome {
    bool built = false;
    std::string error;
    std::string objects;
};

// Builds scene "S" with a library and world of its own, so nothing loaded or cached by one reader
// can help the other. The streaming switch is the only difference between the two calls made for a
// case. The world ends with this function, which is why the objects are turned into text here and
// not returned as pointers.
Outcome buildWith(const tbtest::ScratchContent& content, bool streaming) {
    eng::SceneLibrary lib(content.root(), kLimit);
    // Set before the build, which is the call that reads the scene.
    lib.setStreamingReader(streaming);
    auto services = tbtest::services();
    services.scenes = &lib;
    eng::World world(std::move(services));
    tbtest::quiet(world);
    Outcome outcome;
    std::vector<eng::GameObject*> created;
    outcome.built = lib.build(world, "S", created, outcome.error);
    // Runs whether or not the build succeeded, so the two readers must also leave `created` alike
    // after a failure.
    outcome.objects = describe(created);
    return outcome;
}

struct Case {
    const char* what;
    std::string text;
    // False is no verdict on the file: scenes that use a prefab or a base are false as well and go
    // to the full reader. Nor does true promise a successful build: a counter of "seven" or a
    // target naming nothing is read without complaint and is left for the later steps to judge.
    bool plain;  // whether the streaming reader takes the file
};

// The leaf counts as a level, so the loop adds levels - 1 parents around it: nested(64) is a leaf
// inside 63 objects named "L", and nested(65) goes one past the depth the streaming reader takes.
std::string nested(int levels) {
    std::string text = R"({"name": "Leaf"})";
    for (int i = 1; i < levels; ++i) text = R"({"name": "L", "children": [)" + text + "]}";
    return scene(text);
}

// The line between true and false runs between structure and field values. A misspelt field, a
// repeated key or an unknown class makes the reader decline, while a value of the wrong kind for a
// known field is kept. So "countr": 1 is false and "counter": "seven" is true. Likewise a key
// repeated within the component is false, but one repeated inside a field's value, as in {"a": 1,
// "a": 2}, is true. A new case needs its flag chosen by this line.
std::vector<Case> cases() {
    // The recorder's targets name "Root/Kid" before the text has reached that child, so a reader
    // cannot settle references as it meets them. One child has no name, and the "// note" key
    // holds an object with an array that has to be skipped whole. The text ends with a second
    // root, which works because scene() pastes it into the array as it is.
    const std::string rich = R"({"name": "Root", "tag": "Player", "active": false, "survivesSceneLoad": true,
        "position": [1, -2.5, 3e2], "rotation": [10, 20, 30], "scale": [2, 2, 2],
        "// note": {"anything": [1, 2]},
        "components": [
          {"type": "TestRecorder", "enabled": false, "speed": 1.25, "counter": -7, "label": "hi",
           "target": "Root/Kid", "targets": ["Root", "Root/Kid", null], "logTriggerStay": false},
          {"type": "Collider", "shape": "sphere", "radius": 0.8, "isTrigger": true}],
        "children": [{"name": "Kid", "active": true, "survivesSceneLoad": true,
                      "components": [{"type": "PathFollower", "points": [[0, 0, 0], [1, 0, 1]], "loop": true}]},
                     {"children": [{"name": "Deep"}]}]},
        {"name": "Second"})";
    return {
        {"objects with every key, comments, children and components", scene(rich), true},
        {"children before components and name", scene(R"({"children": [{"name": "C",
            "components": [{"type": "TestRecorder", "counter": 2}]}], "components": [{"counter": 1,
            "type": "TestRecorder"}], "name": "P"}, {"name": "Q", "components": [{"type": "TestRecorder"}]})"),
         true},
        {"fields in any order", labelled(R"("x", "speed": 2, "counter": 3)"), true},
        {"empty scene", R"({"objects": [], "// made by": "hand"})", true},
        {"escapes", labelled(R"("a\"b\\c\/d\b\f\n\r\t")"), true},
        {"unicode escapes", labelled(R"("\u0041\u00e9\u20ac\ud83e\udd88")"), true},
        {"text in UTF-8", labelled("\"h\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa6\x88\""), true},
        {"escaped NUL", labelled(R"("a\u0000b")"), true},
        {"whitespace everywhere", " \n\t{ \"objects\" :\r\n [ { \"name\" : \"A\" } ] } \n", true},
        {"name of another kind", scene(R"({"name": 5})"), false},
        {"number as a text field", labelled("12"), true},
        {"integer beyond 32 bits",
         scene(R"({"components": [{"type": "TestRecorder", "counter": 4294967296}]})"), true},
        {"integer beyond 64 bits",
         scene(R"({"components": [{"type": "TestRecorder", "speed": 18446744073709551616}]})"), true},
        {"negative zero and exponents",
         scene(
             R"({"position": [-0, -0.0, 1E-3], "components": [{"type": "TestRecorder", "speed": 2.5e+1}]})"),
         true},
        {"float beyond float range", scene(R"({"position": [1e300, 0, 0]})"), false},
        {"number beyond double range", scene(R"({"components": [{"type": "TestRecorder", "speed": 1e400}]})"),
         false},
        {"number below double range", scene(R"({"components": [{"type": "TestRecorder", "speed": 1e-400}]})"),
         false},
        {"leading zero", scene(R"({"position": [01, 0, 0]})"), false},
        {"lone high surrogate", labelled(R"("\ud83e")"), false},
        {"lone low surrogate", labelled(R"("\udd88")"), false},
        {"bad escape", labelled(R"("\x")"), false},
        {"overlong UTF-8", labelled("\"\xc0\xaf\""), false},
        {"UTF-8 surrogate", labelled("\"\xed\xa0\x80\""), false},
        {"control character in a text", labelled("\"a\tb\""), false},
        {"byte-order mark", "\xef\xbb\xbf" + scene(R"({"name": "A"})"), false},
        {"trailing text", scene(R"({"name": "A"})") + " x", false},
        {"trailing comma", R"({"objects": [{"name": "A"},]})", false},
        {"syntax error", "{\"objects\": [\n @ ]}", false},
        {"cut short", R"({"objects": [{"name": "A")", false},
        {"duplicate object key", scene(R"({"name": "A", "name": "B"})"), false},
        {"duplicate field",
         scene(R"({"components": [{"type": "TestRecorder", "counter": 1, "counter": 2}]})"), false},
        {"duplicate field inside a value", labelled(R"({"a": 1, "a": 2})"), true},
        {"duplicate scene key", R"({"objects": [], "objects": [{"name": "A"}]})", false},
        {"unknown class", scene(R"({"components": [{"type": "Nope"}]})"), false},
        {"unknown field", scene(R"({"components": [{"type": "TestRecorder", "countr": 1}]})"), false},
        {"component without a type", scene(R"({"components": [{"counter": 1}]})"), false},
        {"enabled of another kind", scene(R"({"components": [{"type": "TestRecorder", "enabled": 1}]})"),
         false},
        {"wrong field value", scene(R"({"components": [{"type": "TestRecorder", "counter": "seven"}]})"),
         true},
        {"reference to nothing",
         scene(R"({"name": "A", "components": [{"type": "TestRecorder", "target": "B"}]})"), true},
        {"unknown object key", scene(R"({"nme": "A"})"), false},
        {"unknown scene key", R"({"objects": [], "extra": 1})", false},
        {"prefab use", scene(R"({"prefab": "p"})"), false},
        {"scene base", R"({"base": "b", "objects": []})", false},
        {"scene overrides", R"({"objects": [{"name": "A"}], "overrides": {"A": {"active": false}}})", false},
        {"children of another kind", scene(R"({"children": null})"), false},
        {"object of another kind", scene("3"), false},
        {"top level an array", "[]", false},
        {"objects nest 64 deep", nested(64), true},
        {"objects nest 65 deep", nested(65), false},
        {"brackets nest too deep", labelled(std::string(300, '[') + std::string(300, ']')), false},
        {"100 objects, the limit", scene([] {
             // The first object is written without a comma and the loop adds 99 more, which makes
             // exactly kLimit.
             std::string s = R"({"name": "0"})";
             for (int i = 1; i < kLimit; ++i) s += R"(, {"name": "x"})";
             return s;
         }()),
         true},
        {"101 objects, past the limit", scene([] {
             // Counting up to and including kLimit adds 100 to the first object, one more than
             // allowed.
             std::string s = R"({"name": "0"})";
             for (int i = 1; i <= kLimit; ++i) s += R"(, {"name": "x"})";
             return s;
         }()),
         false},
    };
}

// The flag is checked directly as well as through the builds. A declined file goes to the full
// reader, so a streaming reader that declined everything would still pass the comparison of
// outcomes.
TEST(PlainScene, BuildsWhatTheFullReaderBuildsAndFailsAsItFails) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        tbtest::ScratchContent content;
        content.write("S.json", c.text);
        // The prefab and base cases name "p" and "b". With these files present, those cases
        // compare real builds and not merely two messages about a missing file.
        content.write("prefabs/p.json", R"({"name": "P"})");
        content.write("bases/b.json", R"({"objects": [{"name": "B"}]})");
        eng::PlainScene plain;
        // This call stands apart from the builds below: `plain` is not handed on, and only the
        // answer whether the file was taken matters here.
        EXPECT_EQ(eng::readPlainScene(c.text, kLimit, plain), c.plain);
        // The full reader's outcome is the standard. No expected errors are written in the table,
        // so a change to a message needs no change here as long as both readers give it.
        const Outcome full = buildWith(content, false);
        const Outcome streamed = buildWith(content, true);
        EXPECT_EQ(streamed.built, full.built);
        EXPECT_EQ(streamed.error, full.error);
        EXPECT_EQ(streamed.objects, full.objects);
    }
}

// Values kept for setters are the values the JSON library reads from the same text.
TEST(PlainScene, KeepsFieldValuesAsTheJsonLibraryReadsThem) {
    // Many of these sit on the edges where the kind of number changes: 9223372036854775807 is the
    // largest signed 64-bit integer and 18446744073709551615 the largest unsigned one, and one
    // more than that becomes a floating-point number. "-0" is an integer but "-0.0" is not.
    // 4.9e-324 and 1.7976931348623157e308 are the smallest and largest positive doubles.
    const char* values[] = {"0",
                            "-0",
                            "7",
                            "-7",
                            "9223372036854775807",
                            "-9223372036854775808",
                            "18446744073709551615",
                            "18446744073709551616",
                            "-9223372036854775809",
                            "0.1",
                            "-0.0",
                            "1e-5",
                            "2.5E+10",
                            "4.9e-324",
                            "1.7976931348623157e308",
                            "123456789012345678901234567890",
                            "true",
                            "false",
                            "null",
                            R"("")",
                            R"("\u00e9\ud83e\udd88\n")",
                            R"([1, [2, {"a": null}], "x"])",
                            R"({"b": 1, "a": {"c": []}})",
                            R"({"a": 1, "a": 2})"};
    for (const char* v : values) {
        SCOPED_TRACE(v);
        eng::PlainScene plain;
        // The label is a text field, yet numbers, arrays and objects are accepted for it, because
        // the reader keeps the value without converting it to the field's type.
        ASSERT_TRUE(eng::readPlainScene(labelled(v), kLimit, plain));
        // The component also has a "type" key, which must not be counted among the fields.
        // Stopping here on a wrong count keeps the reads of fields[0] valid.
        ASSERT_EQ(plain.fields.size(), 1u);
        const eng::Json expected = eng::Json::parse(v);
        // The text alone would not do: signed and unsigned 7 both dump as "7", and only the type
        // tells them apart.
        EXPECT_EQ(plain.fields[0].value.type(), expected.type());
        EXPECT_EQ(plain.fields[0].value.dump(), expected.dump());
    }
}

// In P the children are written before the components, so the order of the text and the expected
// order differ. C's TestRecorder comes first in the text but last in the list, since components
// are grouped by object and P stands before C.
TEST(PlainScene, RecordsObjectsParentsFirstAndComponentsByObject) {
    eng::PlainScene plain;
    ASSERT_TRUE(eng::readPlainScene(scene(R"({"name": "P", "children": [{"name": "C", "components": [
        {"type": "TestRecorder"}]}], "components": [{"type": "Collider"}, {"type": "TestPinger"}]},
        {"name": "Q"})"),
                                    kLimit, plain));
    ASSERT_EQ(plain.objects.size(), 3u);
    EXPECT_EQ(plain.objects[0].name, "P");
    EXPECT_EQ(plain.objects[1].name, "C");
    // A parent is a position in `objects`, and 0 is P. With parents listed first, a parent exists
    // by the time its child is made.
    EXPECT_EQ(plain.objects[1].parent, 0);
    EXPECT_EQ(plain.objects[2].name, "Q");
    // `index` counts within the list the object was written in, not within `objects`: Q is the
    // second root, so it has 1 although it stands third overall.
    EXPECT_EQ(plain.objects[2].index, 1);
    ASSERT_EQ(plain.components.size(), 3u);
    EXPECT_EQ(plain.components[0].info->name, "Collider");
    EXPECT_EQ(plain.components[1].info->name, "TestPinger");
    // Here too the index is the place within the owning object, which error messages such as
    // "components[1]" need.
    EXPECT_EQ(plain.components[1].index, 1);
    EXPECT_EQ(plain.components[2].info->name, "TestRecorder");
    // Position 1 in `objects` is C, which ties the component to the child it was written in.
    EXPECT_EQ(plain.components[2].object, 1);
}

}  // namespace
