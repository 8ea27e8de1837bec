// Scripts with hostile text and numbers: invalid UTF-8 and numbers that are not finite
// never abort the driver. Text is shown with invalid bytes replaced; a number the
// command cannot use is a bad script (exit 2) naming the line.
#include <gtest/gtest.h>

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
    tbtest::ScratchContent content;
    content.write("Small.json", kScene);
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

}  // namespace
