// The scenario driver's exit codes and messages: 0 when every expectation holds, 1
// with "SCRIPT:LINE: expected ..., got ..." for the first that fails, 2 for lines it
// cannot run.
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario_runner.h"
#include "engine/core/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Feeds short scripts to the scenario runner and compares the returned code and the error text
// with what is expected. The first test goes through a table and gives each script a fresh world
// over one shared scene folder, so no script sees another's changes. The other tests build the
// same scene through SmallWorld: one runs frames directly after asking for a scene that does not
// exist, the other sends several scripts through one runner so that the world and its log carry
// over.
struct Script {
    const char* what;
    const char* text;
    int code;
    const char* message;  // expected standard error, "" for none
};

// The counter starts at 1, so adding 4 must give 5, and the script expecting 2 is told it got 1.
// Hidden is inactive and nested, so it is reached by the path Panel/Hidden.
const char* kScene = R"({"objects": [
    {"name": "Counter", "components": [{"type": "TestRecorder", "counter": 1}, {"type": "Text", "text": "one two"}]},
    {"name": "Panel", "children": [{"name": "Hidden", "active": false}]}
]})";

TEST(ScenarioRunner, ExitCodesAndMessages) {
    const Script scripts[] = {
        {"all good",
         "# comment\nload Small\ntick 2\nexpect active Counter yes\nexpect active Panel/Hidden no\n"
         "call Counter TestRecorder.Add 4\nexpect field Counter TestRecorder.counter 5\n"
         "call Counter TestRecorder.Ping\nexpect log \"Counter Ping\"\nexpect text Counter \"one two\"\n"
         "set Counter TestRecorder.speed 2.5\nexpect field Counter TestRecorder.speed 2.5\n"
         "deactivate Counter\nexpect active Counter no\nrun 0.5\nexpect scene Small\n",
         0, ""},
        {"failed expectation", "load Small\ntick\nexpect field Counter TestRecorder.counter 2\n", 1,
         "s.scn:3: expected TestRecorder.counter = 2, got 1\n"},
        {"missing log line", "load Small\nexpect log \"nothing like this\"\n", 1,
         "s.scn:2: expected a log line \"nothing like this\""},
        {"missing object", "load Small\nactivate Nobody\n", 1,
         "s.scn:2: expected an object \"Nobody\", got none\n"},
        {"unknown command", "load Small\n\nfly Counter\n", 2, "s.scn:3: unknown command 'fly'\n"},
        {"bad number", "tick many\n", 2, "s.scn:1: expected a whole number for N, got 'many'\n"},
        {"unknown class", "load Small\ncall Counter Nope.Ping\n", 2, "s.scn:2: unknown class 'Nope'\n"},
        {"wrong arity", "load Small\ncall Counter TestRecorder.Add\n", 2,
         "s.scn:2: TestRecorder.Add takes 1 argument(s), got 0\n"},
        {"bad scene", "load ../Small\n", 2,
         "s.scn:1: scene \"../Small\" not loaded: \"../Small\" is not a scene name"},
        {"unterminated quote", "expect text Counter \"one\n", 2, "s.scn:1: "},
    };
    tbtest::ScratchContent content;
    content.write("Small.json", kScene);
    eng::SceneLibrary lib(content.root());
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.what);
        auto services = tbtest::services();
        // The world gets only a pointer, so the library is declared outside the loop and outlives
        // each world.
        services.scenes = &lib;
        eng::World world(std::move(services));
        tbtest::quiet(world);
        std::istringstream in(s.text);
        std::ostringstream out, err;
        app::ScenarioRunner runner(world, out, err);
        EXPECT_EQ(runner.run(in, "s.scn"), s.code) << err.str();
        // An empty message needs its own check, because the prefix test below would accept any
        // output for it.
        if (*s.message == '\0') {
            EXPECT_EQ(err.str(), "");
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; some table entries give just the beginning of the message.
            EXPECT_EQ(err.str().rfind(s.message, 0), 0u) << err.str();
        }
    }
}

// A world whose scene folder holds kScene as "Small".
struct SmallWorld {
    // Members are built in the order declared: the folder first, then the library, whose
    // initializer writes the scene file before handing over the root, then the world that points
    // to the library. Reordering them would use a member before it exists.
    tbtest::ScratchContent content;
    eng::SceneLibrary lib{[this] {
        content.write("Small.json", kScene);
        return content.root();
    }()};
    eng::World world{[this] {
        auto services = tbtest::services();
        services.scenes = &lib;
        return services;
    }()};
    SmallWorld() { tbtest::quiet(world); }
};

TEST(ScenarioRunner, FailedSceneSwitchDuringTicksIsABadRun) {
    SmallWorld small;
    eng::World& world = small.world;
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("Small", error)) << error;
    // The missing scene is not reported by this call; the failure shows up while the frames below
    // run.
    world.loadScene("Gone");
    std::ostringstream out, err;
    app::ScenarioRunner runner(world, out, err);
    EXPECT_EQ(runner.runFrames(3), app::kBadInput);
    EXPECT_NE(err.str().find("scene switch failed: no scene named \"Gone\""), std::string::npos) << err.str();
    // A failed switch leaves the earlier scene loaded.
    EXPECT_EQ(world.loadedSceneName(), "Small");
}

// `expect log` counts lines across the memory window: a recent line is found after far
// more lines than memory keeps; one that has left the window fails and says why.
TEST(ScenarioRunner, LogExpectationsWorkAcrossTheKeptWindow) {
    SmallWorld small;
    eng::World& world = small.world;
    std::ostringstream out, err;
    app::ScenarioRunner runner(world, out, err);
    // Clears the error text first, so each check sees only its own script's messages, while the
    // loaded scene and log stay from one call to the next.
    auto run = [&](const std::string& text) {
        std::istringstream in(text);
        err.str("");
        return runner.run(in, "s.scn");
    };
    ASSERT_EQ(run("load Small\ncall Counter TestRecorder.Ping\nexpect log \"Counter Ping\"\n"), 0)
        << err.str();
    world.log().write("early");
    // Three times the kept size pushes out what was logged before.
    for (size_t i = 0; i < 3 * eng::GameLog::kKeptLines; ++i)
        world.log().write("filler " + std::to_string(i));
    world.log().write("late");
    // Both expectations hold together because a matched line is used up: the second looks only at
    // what follows it.
    EXPECT_EQ(run("expect log \"late\"\nexpect nolog \"late\"\n"), 0) << err.str();
    world.log().write("again");
    EXPECT_EQ(run("expect log \"again\"\n"), 0) << err.str();
    for (size_t i = 0; i < 3 * eng::GameLog::kKeptLines; ++i) world.log().write("filler");
    // Code 1, not 2: the script is valid but its expectation fails.
    EXPECT_EQ(run("expect log \"again\"\n"), 1);
    EXPECT_NE(err.str().find("no longer kept in memory"), std::string::npos) << err.str();
}

}  // namespace
