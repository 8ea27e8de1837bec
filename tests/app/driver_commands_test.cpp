// The driver's command table: the README lists exactly its rows, argument counts come
// from the usage words, and lines that match no row say what would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/driver_commands.h"
#include "app/scenario_runner.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Returns the text between the README's two markers. An unreadable file leaves the string empty,
// so the markers are not found and the fallback text makes the comparison fail with a reason.
std::string readmeCommandTable() {
    const auto readme = std::filesystem::path(TIDEBITE_SOURCE_SCENES).parent_path() / "README.md";
    std::ifstream in(readme);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::string begin = "<!-- driver commands:", end = "<!-- end of driver commands -->";
    const size_t b = s.find(begin), e = s.find(end);
    if (b == std::string::npos || e == std::string::npos || e < b)
        return "(no marked command table in README.md)";
    // The opening marker is matched only up to its colon, so the rest of its line is skipped here;
    // the newline after the last row stays in the result.
    const size_t first = s.find('\n', b) + 1;
    return s.substr(first, e - first);
}

TEST(DriverCommands, ReadmeListsTheTable) {
    EXPECT_EQ(readmeCommandTable(), app::commandMarkdown())
        << "README.md's driver command table is out of date; put this between its markers:\n"
        << app::commandMarkdown();
    const std::string help = app::commandHelp();
    // The two blanks on either side make the whole usage match, so one that is merely the start of
    // a longer usage does not count.
    for (const app::DriverCommand& c : app::driverCommands())
        EXPECT_NE(help.find("  " + app::usageOf(c) + "  "), std::string::npos) << app::usageOf(c);
}

TEST(DriverCommands, ArgumentCountsComeFromTheUsageWords) {
    struct Case {
        const char* args;
        size_t min, max;
    };
    // A plain word is one required argument, brackets make it optional, alternatives such as
    // int|float count once, and a trailing "..." lifts the maximum. So OBJECT [FIELD] "TEXT" takes
    // 2 to 3.
    const Case cases[] = {
        {"", 0, 0},
        {"[N]", 0, 1},
        {"OBJECT FIELD VALUE", 3, 3},
        {"OBJECT [FIELD] \"TEXT\"", 2, 3},
        {"KEY int|float VALUE", 3, 3},
        {"OBJECT Class.operation [ARG...]", 2, app::kAnyCount},
    };
    for (const Case& c : cases) {
        const app::DriverCommand command{"x", c.args, "", nullptr};
        const app::ArgCount n = app::argCount(command);
        EXPECT_EQ(n.min, c.min) << c.args;
        EXPECT_EQ(n.max, c.max) << c.args;
    }
    // Every row names itself once.
    const auto& rows = app::driverCommands();
    // Starting at i + 1 compares each pair once and no row with itself; EXPECT_STRNE compares the
    // characters, not the pointers.
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j) EXPECT_STRNE(rows[i].name, rows[j].name);
}

// The inactive Twin comes first, with counter 1, so a lookup that simply took the first match
// would not read the expected 2.
const char* kScene = R"({"objects": [
    {"name": "Twin", "active": false, "components": [{"type": "TestRecorder", "counter": 1}]},
    {"name": "Twin", "components": [{"type": "TestRecorder", "counter": 2}]},
    {"name": "Panel", "children": [{"name": "Inner", "components": [{"type": "TestRecorder", "counter": 3}]}]}
]})";

// Each script runs in a world of its own with the scene loaded afresh, so fields set by one do not
// reach the next.
TEST(DriverCommands, LinesAndTheirOutcome) {
    struct Script {
        const char* what;
        const char* text;
        // In these rows 0 means every line passed, 1 an expectation that was not met, and 2 a line
        // the runner could not accept.
        int code;
        const char* message;  // start of standard error, "" for none
    };
    // The number after "s.scn:" is the line within the script, hence 2 where a store line comes
    // first. In the last row 0.500001 differs from 0.5 by 2e-6 relative, inside the 1e-5 allowed.
    const Script scripts[] = {
        {"an active object before an inactive one of the same name",
         "expect field Twin TestRecorder.counter 2\nexpect active Twin yes\n", 0, ""},
        {"paths as in scene files",
         "expect field Panel/Inner TestRecorder.counter 3\n"
         "expect field ^/Panel/Inner TestRecorder.counter 3\n",
         0, ""},
        {"references set by path",
         "set Twin TestRecorder.target Panel/Inner\n"
         "expect field Twin TestRecorder.target Inner\n",
         0, ""},
        {"a relative path has no object to start from", "expect active ./Twin yes\n", 1,
         "s.scn:1: expected an object \"./Twin\", got none\n"},
        {"unknown second word", "expect colour Twin red\n", 2,
         "s.scn:1: usage: expect scene NAME | expect active"},
        {"unknown subcommand", "mouse wheel\n", 2,
         "s.scn:1: usage: mouse move X Y | mouse down | mouse up\n"},
        {"too many words", "mouse down now\n", 2, "s.scn:1: usage: mouse down\n"},
        {"too few words", "place Twin 1 2\n", 2, "s.scn:1: usage: place OBJECT X Y Z\n"},
        {"a number with trailing text", "run 1s\n", 2, "s.scn:1: expected a number for SECONDS, got '1s'\n"},
        {"a stored number against a word", "store set k int 3\nexpect key k three\n", 2,
         "s.scn:2: expect key takes a number or absent, got 'three'\n"},
        {"stored numbers to a relative 1e-5", "store set k float 0.5\nexpect key k 0.500001\n", 0, ""},
    };
    // Declared outside the loop because each world is given a pointer to lib, which therefore has
    // to outlive it.
    tbtest::ScratchContent content;
    content.write("Small.json", kScene);
    eng::SceneLibrary lib(content.root());
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.what);
        auto services = tbtest::services();
        // Has to be set before the services are moved into the world, or loadSceneNow() would not
        // have this library to find "Small" in.
        services.scenes = &lib;
        eng::World world(std::move(services));
        tbtest::quiet(world);
        std::string error;
        ASSERT_TRUE(world.loadSceneNow("Small", error)) << error;
        std::istringstream in(s.text);
        std::ostringstream out, err;
        app::ScenarioRunner runner(world, out, err);
        EXPECT_EQ(runner.run(in, "s.scn"), s.code) << err.str();
        if (*s.message == '\0') {
            // An empty message is checked exactly, since as a prefix it would match any output and
            // hide unexpected errors.
            EXPECT_EQ(err.str(), "");
        } else {
            // rfind with position 0 can only match at the very start, so this is a prefix test and
            // a row may give just the beginning of a long usage line.
            EXPECT_EQ(err.str().rfind(s.message, 0), 0u) << err.str();
        }
    }
}

}  // namespace
