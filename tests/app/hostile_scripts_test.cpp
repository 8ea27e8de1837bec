// Scripts with hostile text and numbers: invalid UTF-8 and numbers that are not finite
// never abort the driver. Text is shown with invalid bytes replaced; a number the
// command cannot use is a bad script (exit 2) naming the line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/scenario_runner.h"
#include "tests/engine/engine_test_support.h"

namespace {

struct Case {
    const char* what;
    std::string text;
    int code;
    std::string mustSay;  // part of standard output (exit 0) or standard error
};

const char* kScene = R"({"objects": [
    {"name": "Counter", "components": [{"type": "TestRecorder"}, {"type": "Text", "text": "t"}]}
]})";

const std::string kBad = "\xff\xfe";           // not UTF-8 at all
const std::string kCut = "\xe2\x82";           // a sequence cut short
const std::string kReplaced = "\xef\xbf\xbd";  // U+FFFD

// Runs each case after "load Small" (`scene`) in a world of its own: the exit code, and
// `mustSay` found in standard output (exit 0) or standard error.
template <size_t N>
void runCases(const Case (&cases)[N], const char* scene) {
    tbtest::ScratchContent content;
    content.write("Small.json", scene);
    eng::SceneLibrary lib(content.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto services = tbtest::services();
        services.scenes = &lib;
        eng::World world(std::move(services));
        tbtest::quiet(world);
        std::istringstream in("load Small\n" + c.text);
        std::ostringstream out, err;
        app::ScenarioRunner runner(world, out, err);
        EXPECT_EQ(runner.run(in, "s.scn"), c.code) << err.str();
        const std::string shown = c.code == 0 ? out.str() : err.str();
        EXPECT_NE(shown.find(c.mustSay), std::string::npos) << shown;
    }
}

TEST(HostileScripts, InvalidUtf8IsReplacedWhereverItIsShown) {
    const Case cases[] = {
        {"stored key in the dump", "store set \"k" + kBad + "\" int 3\ndump\n", 0, "\"k" + kReplaced},
        {"text field in the dump", "set Counter Text.text \"a" + kCut + "\"\ndump Counter\n", 0,
         "\"a" + kReplaced},
        {"text field read back",
         "set Counter TestRecorder.label \"" + kBad + "\"\nprint field Counter TestRecorder.label\n", 0,
         kBad},
        {"field error", "set Counter TestRecorder.counter \"" + kBad + "\"\n", 2,
         "s.scn:2: TestRecorder.counter: expected a 32-bit integer, got the text \"" + kReplaced},
        {"vector field error", "set Counter TestRecorder.targets \"" + kBad + "\"\n", 2, "s.scn:2: "},
        {"operation argument", "call Counter TestRecorder.Add \"" + kBad + "\"\n", 2, "s.scn:2: "},
    };
    runCases(cases, kScene);
}

// Every number a command takes must be finite and fit: run, place, touch and set with
// inf, nan, 1e300 or an overflowing count are a bad script, not 0 frames or an abort.
TEST(HostileScripts, NumbersThatAreNotFiniteOrDoNotFitAreABadScript) {
    const Case cases[] = {
        {"run inf", "run inf\n", 2, "s.scn:2: expected a finite number for SECONDS, got 'inf'"},
        {"run nan", "run nan\n", 2, "s.scn:2: expected a finite number for SECONDS, got 'nan'"},
        {"run beyond float range", "run 1e39\n", 2, "s.scn:2: expected a number for SECONDS"},
        {"run past the tick counter", "run 1e30\n", 2, "s.scn:2: run expects SECONDS from 0 to"},
        {"place nan", "place Counter 1 nan 3\n", 2, "s.scn:2: expected a finite number for Y, got 'nan'"},
        {"place inf", "place Counter -inf 0 0\n", 2, "s.scn:2: expected a finite number for X"},
        {"touch down nan", "touch down 0 nan 5\n", 2, "s.scn:2: expected a finite number for X"},
        {"touch move inf", "touch down 0 1 1\ntouch move 0 1 infinity\n", 2,
         "s.scn:3: expected a finite number"},
        {"mouse nan", "mouse move 1 NAN\n", 2, "s.scn:2: expected a finite number for Y"},
        {"set a float to inf", "set Counter TestRecorder.speed inf\n", 2,
         "s.scn:2: TestRecorder.speed: expected a number within float range"},
        {"set a float to nan", "set Counter TestRecorder.speed nan\n", 2,
         "s.scn:2: TestRecorder.speed: expected"},
        {"set a radius of 1e300", "set Counter Collider.radius 1e300\n", 2,
         "s.scn:2: Collider.radius: expected a number within float range (about -3.4e38 to 3.4e38), got the "
         "number "
         "1e+300"},
        {"set a vector with inf", "set Counter Collider.center 0,inf,0\n", 2,
         "s.scn:2: Collider.center: expected"},
        {"expect position with nan", "expect position Counter 0 0 0 nan\n", 2,
         "s.scn:2: expected a finite number"},
        {"finite values still run",
         "run 0.5\nplace Counter 1 2 3\nset Counter TestRecorder.speed 1e30\n"
         "expect position Counter 1 2 3 0.001\n",
         0, ""},
    };
    runCases(cases, R"({"objects": [
        {"name": "Counter", "components": [{"type": "TestRecorder"}, {"type": "Collider"}]}]})");
}

// Input of any length gives messages of a few hundred bytes: a word quoted in a
// message is cut at 200 characters with its length, and a line longer than the
// driver reads is a bad script of its own.
TEST(HostileScripts, LongInputIsCutInMessages) {
    const std::string word(60000, 'y');
    const std::string cut = std::string(200, 'y') + "... (60000 characters)";
    const std::string type(1000, 'T');
    const struct {
        const char* what;
        std::string text;
        int code;
        std::string message;  // the whole of standard error
    } cases[] = {
        {"a line past the limit", "tick\n" + std::string(300000, 'z') + "\ntick\n", 2,
         "s.scn:3: the line is longer than 65536 bytes (one command a line)\n"},
        {"a line at the limit", "# " + std::string(app::kMaxScriptLine - 2, 'c') + "\ntick\n", 0, ""},
        {"a bad number", "tick " + word + "\n", 2,
         "s.scn:2: expected a whole number for N, got '" + cut + "'\n"},
        {"an unknown command", word + " 1\n", 2, "s.scn:2: unknown command '" + cut + "'\n"},
        {"a missing object", "activate " + word + "\n", 1,
         "s.scn:2: expected an object \"" + cut + "\", got none\n"},
        {"an unknown class", "call Counter " + word + ".Ping\n", 2, "s.scn:2: unknown class '" + cut + "'\n"},
        {"a bad scene name", "load " + word + "!\n", 2,
         "s.scn:2: scene \"" + std::string(200, 'y') + "... (60001 characters)\" not loaded: \"" +
             std::string(200, 'y') +
             "... (60001 characters)\" is not a scene name (letters, digits, blank, _ or -)\n"},
        {"a scene file's unknown class", "load Bad\n", 2,
         "s.scn:2: scene \"Bad\" not loaded: Bad.json: objects[0] \"Thing\".components[0]: unknown class \"" +
             std::string(200, 'T') + "... (1000 characters)\"\n"},
    };
    tbtest::ScratchContent content;
    content.write("Small.json", kScene);
    content.write("Bad.json",
                  R"({"objects": [{"name": "Thing", "components": [{"type": ")" + type + R"("}]}]})");
    eng::SceneLibrary lib(content.root());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto services = tbtest::services();
        services.scenes = &lib;
        eng::World world(std::move(services));
        tbtest::quiet(world);
        std::istringstream in("load Small\n" + c.text);
        std::ostringstream out, err;
        app::ScenarioRunner runner(world, out, err);
        EXPECT_EQ(runner.run(in, "s.scn"), c.code);
        EXPECT_EQ(err.str(), c.message);
    }
}

// A script that cannot be read on (here a folder, which opens but does not read) is
// a bad script naming the line it could not read, not a run of no lines that passes.
TEST(HostileScripts, AScriptThatCannotBeReadIsABadScript) {
    tbtest::ScratchContent content;
    eng::SceneLibrary lib(content.root());
    auto services = tbtest::services();
    services.scenes = &lib;
    eng::World world(std::move(services));
    tbtest::quiet(world);
    std::ifstream folder(content.root());
    std::ostringstream out, err;
    app::ScenarioRunner runner(world, out, err);
    EXPECT_EQ(runner.run(folder, "dir"), 2);
    EXPECT_EQ(err.str().rfind("dir:1: cannot read the script: ", 0), 0u) << err.str();
}

}  // namespace
