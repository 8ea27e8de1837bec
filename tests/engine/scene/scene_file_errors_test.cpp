// Scene files that cannot be built are refused with a message naming the file and
// the place (line:column for JSON syntax, the field path otherwise) and what was
// expected; the world is left as it was. Never a crash.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace {

// One row of the table. `scene` comes last and has a default, so a row gives it only when it loads
// something other than "S".
struct BadScene {
    const char* what;
    std::map<std::string, std::string> files;  // relative path -> text; the scene is "S"
    // Each entry has to occur somewhere in the message, in no set order. Rows use several when the
    // words between them are not pinned down, such as the column after "S.json:2:".
    std::vector<std::string> mustSay;          // parts of the message
    std::string scene = "S";
};

// `objects` is pasted in as it stands, so several objects need their own commas and broken text
// stays broken. An empty string gives an empty list.
std::string scene(const std::string& objects) { return "{\"objects\": [" + objects + "]}"; }

// The button rows put this object first, so the button itself becomes objects[1] in their messages
// and "A" is there to be a target with a TestRecorder but no TestPinger.
const std::string kA = R"({"name": "A", "components": [{"type": "TestRecorder"}]})";

// `levels` objects, each the only child of the one before; the innermost is `inner`.
std::string chain(int levels, const std::string& inner = R"({"name": "Leaf"})") {
    // The text grows from the inside out, and `inner` counts as the first level, which is why the
    // loop starts at 1. `chain(1)` is just `inner`, and `chain(65)` is 64 wrappers around the
    // leaf. When `inner` is a prefab use, the prefab's own levels come on top of the other
    // `levels` - 1.
    std::string text = inner;
    for (int i = 1; i < levels; ++i) text = R"({"name": "L", "children": [)" + text + "]}";
    return text;
}

// Seven prefab files of a few bytes each; p<k> holds ten uses of p<k-1>, so p6 alone
// would be ten million objects.
std::map<std::string, std::string> prefabBomb() {
    // The bottom file is a single object. Each file above adds its own root to ten copies of the
    // one below, so p1 makes 11 objects, p2 makes 111, p4 still fits the limit of 20000 with
    // 11111, and p5 passes it with 111111.
    std::map<std::string, std::string> files{{"prefabs/p0.json", R"({"name": "x"})"}};
    for (int k = 1; k <= 6; ++k) {
        std::string uses;
        // The comma goes before every use but the first, as JSON allows none at the end of a list.
        for (int i = 0; i < 10; ++i)
            uses += std::string(i ? "," : "") + "{\"prefab\": \"p" + std::to_string(k - 1) + "\"}";
        files["prefabs/p" + std::to_string(k) + ".json"] = "{\"children\": [" + uses + "]}";
    }
    files["S.json"] = scene(R"({"prefab": "p6"})");
    return files;
}

// Syntax faults are placed by line and column, both from 1: the @ after four spaces on the third
// line is 3:5. Faults in well-formed JSON are placed by a field path with indices from 0, and an
// object's name follows its index once it is known. When the fault lies inside a prefab, the
// message names the prefab's file rather than the scene's.
std::vector<BadScene> badScenes() {
    // Limits are crossed by small steps or by sums: `chain(65)` is one level over 64, and 29
    // wrappers around a prefab of 40 levels make 69. The numbers 4e38 and -1e39 fit a double but
    // not a float, whose largest value is about 3.4e38. Two bracket rows put the deep nesting
    // after a syntax error or a NUL byte and still expect the nesting to be reported. The NUL is
    // added as a character because a plain literal would end there.
    return {
        {"syntax error",
         {{"S.json", "{\n  \"objects\": [\n    @\n  ]\n}\n"}},
         {"S.json:3:5: not valid JSON"}},
        {"syntax error in a prefab",
         {{"S.json", scene(R"({"prefab": "p"})")}, {"prefabs/p.json", "{\"name\": \"P\",,}"}},
         {"prefabs/p.json:1:14: not valid JSON"}},
        {"top level",
         {{"S.json", R"({"things": []})"}},
         {"S.json: expected {\"objects\": [...]} at the top"}},
        {"unknown class",
         {{"S.json", scene(R"({"name": "A", "components": [{"type": "Nope"}]})")}},
         {"S.json: objects[0] \"A\".components[0]: unknown class \"Nope\""}},
        {"component without a type",
         {{"S.json", scene(R"({"name": "A", "components": [{"counter": 1}]})")}},
         {"S.json: objects[0] \"A\".components[0]: expected {\"type\": \"Class\", ...}"}},
        {"unknown field",
         {{"S.json", scene(R"({"name": "A", "components": [{"type": "TestRecorder", "countr": 1}]})")}},
         {"S.json: objects[0] \"A\".components[0] TestRecorder.countr: TestRecorder has no field 'countr'"}},
        {"wrong field type",
         {{"S.json",
           scene(R"({"name": "A", "components": [{"type": "TestRecorder", "counter": "seven"}]})")}},
         {"S.json: objects[0] \"A\".components[0] TestRecorder.counter: expected a 32-bit integer, got the "
          "text \"seven\""}},
        {"wrong element type",
         {{"S.json",
           scene(R"({"name": "A", "components": [{"type": "TestRecorder", "targets": ["A", 3]}]})")}},
         {"TestRecorder.targets: [1]: expected an object name or path, got the number 3"}},
        {"wrong object key type",
         {{"S.json", scene(R"({"name": "A", "position": [1, 2]})")}},
         {"S.json: objects[0] \"A\".position: expected [x, y, z], got [1,2]"}},
        {"name that is not a text",
         {{"S.json", scene(R"({"name": 5})")}},
         {"S.json: objects[0].name: expected a text"}},
        {"missing referenced object",
         {{"S.json",
           scene(R"({"name": "A", "components": [{"type": "TestRecorder", "target": "Ghost/Arm"}]})")}},
         {"S.json: objects[0] \"A\".components[0] TestRecorder.target: no object named \"Ghost\" in this "
          "scene"}},
        {"missing descendant",
         {{"S.json", scene(R"({"name": "A", "components": [{"type": "TestRecorder", "target": "./Arm"}]})")}},
         {"TestRecorder.target: \"A\" has no descendant at \"Arm\""}},
        {"parent of a root",
         {{"S.json", scene(R"({"name": "A", "components": [{"type": "TestRecorder", "target": ".."}]})")}},
         {"TestRecorder.target: \"..\": \"A\" has no parent"}},
        {"^/ outside a prefab naming nothing",
         {{"S.json",
           scene(R"({"name": "A", "components": [{"type": "TestRecorder", "target": "^/Ghost"}]})")}},
         {"TestRecorder.target: no object named \"Ghost\" in this scene"}},
        {"^ alone outside a prefab",
         {{"S.json", scene(R"({"name": "A", "components": [{"type": "TestRecorder", "target": "^"}]})")}},
         {"TestRecorder.target: \"^\"", "not inside a prefab"}},
        {"prefab missing",
         {{"S.json", scene(R"({"prefab": "ghost"})")}},
         {"S.json: objects[0].prefab: no prefab file prefabs/ghost.json"}},
        {"prefab name with a path",
         {{"S.json", scene(R"({"prefab": "../S"})")}},
         {"S.json: objects[0].prefab: expected a prefab name"}},
        {"prefab cycle",
         {{"S.json", scene(R"({"prefab": "a"})")},
          {"prefabs/a.json", R"({"name": "A", "children": [{"prefab": "b"}]})"},
          {"prefabs/b.json", R"({"name": "B", "children": [{"prefab": "a"}]})"}},
         {"prefabs/b.json: (root).children[0].prefab: prefab \"a\" uses itself"}},
        {"override path missing",
         {{"S.json", scene(R"({"prefab": "p", "overrides": {"Body/Tail": {"active": false}}})")},
          {"prefabs/p.json", R"({"name": "P", "children": [{"name": "Body"}]})"}},
         {"S.json: objects[0].overrides[\"Body/Tail\"]: the prefab has no object at this path"}},
        {"override on a missing component",
         {{"S.json", scene(R"({"prefab": "p", "overrides": {"": {"Camera.depth": 2}}})")},
          {"prefabs/p.json", R"({"name": "P"})"}},
         {"S.json: objects[0].overrides[\"\"].Camera.depth: that object has no Camera component"}},
        {"override of children",
         {{"S.json", scene(R"({"prefab": "p", "overrides": {"": {"children": []}}})")},
          {"prefabs/p.json", R"({"name": "P"})"}},
         {"overrides[\"\"].children: cannot override this"}},
        {"unknown object key",
         {{"S.json", scene(R"({"name": "A", "colour": [1, 0, 0]})")}},
         {"S.json: objects[0].colour: unknown object key"}},
        {"unknown object key in a child",
         {{"S.json", scene(R"({"name": "A", "children": [{"name": "B", "enabled": false}]})")}},
         {"S.json: objects[0].children[0].enabled: unknown object key"}},
        {"binding to a missing operation",
         {{"S.json", scene(kA + R"(, {"name": "Btn", "components": [{"type": "Button",
             "onClick": [{"target": "A", "call": "TestRecorder.Jump"}]}]})")}},
         {"S.json: objects[1] \"Btn\".components[0] Button.onClick: [0].call: TestRecorder has no public "
          "operation 'Jump'"}},
        {"binding with the wrong number of arguments",
         {{"S.json", scene(kA + R"(, {"name": "Btn", "components": [{"type": "Button",
             "onClick": [{"target": "A", "call": "TestRecorder.Add"}]}]})")}},
         {"Button.onClick: [0].args: TestRecorder.Add takes 1 argument(s), got 0"}},
        {"binding to a class the target lacks",
         {{"S.json", scene(kA + R"(, {"name": "Btn", "components": [{"type": "Button",
             "onClick": [{"target": "A", "call": "TestPinger.Ping"}]}]})")}},
         {"Button.onClick: [0].call: object \"A\" has no TestPinger component"}},
        {"binding without a class",
         {{"S.json", scene(kA + R"(, {"name": "Btn", "components": [{"type": "Button",
             "onClick": [{"target": "A", "call": "Ping"}]}]})")}},
         {"Button.onClick: [0].call: expected \"Class.operation\", got \"Ping\""}},
        {"unknown sound clip",
         {{"S.json", scene(R"({"name": "A", "components": [{"type": "AudioSource", "clip": "boom"}]})")}},
         {"AudioSource.clip: no sound clip named \"boom\""}},
        {"number beyond double range",
         {{"S.json", "{\"objects\": [\n  {\"name\": \"A\", \"position\": [1e400, 0, 0]}]}"}},
         {"S.json:2:", "not valid JSON: number overflow parsing '1e400'"}},
        {"position beyond float range",
         {{"S.json", scene(R"({"name": "A", "position": [0, 1e300, 0]})")}},
         {"S.json: objects[0] \"A\".position: expected a number within float range", "1e+300"}},
        {"float field beyond float range",
         {{"S.json", scene(R"({"name": "A", "components": [{"type": "Collider", "radius": -1e39}]})")}},
         {"S.json: objects[0] \"A\".components[0] Collider.radius: expected a number within float "
          "range"}},
        {"vector field beyond float range",
         {{"S.json", scene(R"({"name": "A", "components": [{"type": "Collider", "size": [1, 1, 4e38]}]})")}},
         {"Collider.size: expected a number within float range"}},
        {"brackets nested too deep",
         {{"S.json", "{\"objects\": [" + std::string(30000, '[') + std::string(30000, ']') + "]}"}},
         {"S.json:1:", "brackets nest deeper than 256 levels"}},
        {"brackets nested too deep past a syntax error",
         {{"S.json", "{\"objects\": [}\n" + std::string(300, '[') + std::string(300, ']') + "]}"}},
         {"S.json:2:", "brackets nest deeper than 256 levels"}},
        {"brackets nested too deep past a NUL byte",
         {{"S.json", std::string("{\"objects\": []}") + '\0' + std::string(300, '[')}},
         {"S.json:1:", "brackets nest deeper than 256 levels"}},
        {"objects nested too deep",
         {{"S.json", scene(chain(65))}},
         {"S.json: objects[0]", "objects nest deeper than 64 levels"}},
        {"prefab nesting adds to the depth",
         {{"S.json", scene(chain(30, R"({"prefab": "deep"})"))}, {"prefabs/deep.json", chain(40)}},
         {"S.json: objects[0]", "objects nest deeper than 64 levels", "through prefab \"deep\""}},
        {"prefab expansion past the limit", prefabBomb(), {"expands to more than 20000 objects"}},
        {"bad scene name", {}, {"\"../x\" is not a scene name"}, "../x"},
        {"no such scene", {}, {"no scene named \"Nowhere\""}, "Nowhere"},
    };
}

TEST(SceneFileErrors, EachIsRefusedWithFileAndPlace) {
    for (const BadScene& c : badScenes()) {
        SCOPED_TRACE(c.what);
        // A new folder for each row keeps the files of one row from being found by the next, which
        // matters for the rows that expect a prefab or scene to be absent.
        tbtest::ScratchContent content;
        for (const auto& [path, text] : c.files) content.write(path, text);
        // The world is given a plain pointer to this library through its services, so the library
        // is declared first and destroyed after the world.
        eng::SceneLibrary lib(content.root());
        auto s = tbtest::services();
        s.scenes = &lib;
        eng::World world(std::move(s));
        tbtest::quiet(world);
        // This object stands for whatever was loaded earlier. It shows both that a refused scene
        // adds nothing and that the old contents are not cleared before the new scene is known to
        // be good.
        world.createObject("Before");
        std::string error;
        EXPECT_FALSE(world.loadSceneNow(c.scene, error));
        for (const std::string& part : c.mustSay) EXPECT_NE(error.find(part), std::string::npos) << error;
        // The size is asserted, not just expected, because the next line reads the first object
        // and an empty list would make that an invalid access.
        ASSERT_EQ(world.objects().size(), 1u) << "nothing of the bad scene stays";
        EXPECT_EQ(world.objects()[0]->name(), "Before");
        EXPECT_TRUE(world.log().lines().empty()) << "no behaviour of the bad scene woke";
        // Checking the scene without loading it into a world has to give the very same message, so
        // a scene that passes one way cannot fail the other. A separate, empty string is used so
        // that the text from the load cannot be mistaken for the result.
        std::string again;
        EXPECT_FALSE(lib.validate(c.scene, again));
        EXPECT_EQ(again, error);
    }
}

TEST(SceneFileErrors, BadSoundListIsReportedAndLeavesNoClips) {
    // The rows fail at different stages. "long" is no number; 1e400 does not fit a double, so the
    // JSON itself is refused and only a line can be named; 1e300 is a good double but too large
    // for a float; -2 fits but is negative. Every row also holds a good "ok" entry.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"ok": 1.0, "bad": "long"})", "sounds.json: \"bad\": expected a length in seconds"},
        {"{\"ok\": 1.0,\n \"bad\": 1e400}", "sounds.json:2:"},
        {R"({"ok": 1.0, "bad": 1e300})", "sounds.json: \"bad\": expected a length in seconds, got 1e+300"},
        {R"({"ok": 1.0, "bad": -2})", "sounds.json: \"bad\": expected a length in seconds"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        tbtest::ScratchContent content;
        content.write("sounds.json", text);
        eng::SceneLibrary lib(content.root());
        float seconds = 0;
        // "ok" has a proper length in each row, so asking for it shows that one bad entry refuses
        // the whole list rather than being left out of it.
        EXPECT_FALSE(lib.clipLength("ok", seconds));
        EXPECT_NE(lib.soundsError().find(message), std::string::npos) << lib.soundsError();
    }
}

TEST(SceneFileErrors, NestingAndExpansionWithinTheLimitsLoad) {
    tbtest::ScratchContent content;
    // The scene has two roots. The first is 29 wrappers with the "deep" prefab as the innermost
    // object, the second is the "wide" prefab.
    content.write("S.json", scene(chain(30, R"({"prefab": "deep"})") + "," + R"({"prefab": "wide"})"));
    // With 34 levels here, the first root reaches 29 + 34 = 63, just within the limit of 64.
    // Making either chain two levels longer would have the scene refused.
    content.write("prefabs/deep.json", chain(34));
    std::string uses;
    // The prefab is used 100 times side by side. This shows that repeated use is not taken for a
    // prefab using itself, and that depth is counted along one branch: under "wide" it is only 1 +
    // 34 = 35.
    for (int i = 0; i < 100; ++i) uses += std::string(i ? "," : "") + R"({"prefab": "deep"})";
    content.write("prefabs/wide.json", R"({"name": "W", "children": [)" + uses + "]}");
    eng::SceneLibrary lib(content.root());
    auto s = tbtest::services();
    s.scenes = &lib;
    eng::World world(std::move(s));
    tbtest::quiet(world);
    std::string error;
    // Without a loaded scene the count below would mean nothing, so the test stops here and prints
    // the reason.
    ASSERT_TRUE(world.loadSceneNow("S", error)) << error;
    // A prefab use turns into the prefab's root and adds no object of its own, so the first root
    // gives 29 + 34 and the second 1 + 100 * 34. The sum is 3464, well under the limit of 20000,
    // and the world held nothing before.
    EXPECT_EQ(world.objects().size(), 29u + 34u + 1u + 100u * 34u);
}

}  // namespace
