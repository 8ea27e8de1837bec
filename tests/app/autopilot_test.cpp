// The autopilot in the game: its command line, what it perceives of a real level (the
// loading picture, the objective, the play screen, its markers and radar), giving the
// controls back, and the report's line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "app/autopilot_run.h"
#include "app/game_session.h"
#include "app/headless_options.h"
#include "engine/device/input.h"
#include "game/autopilot/perception.h"
#include "tests/engine/engine_test_support.h"

namespace {

// The table covers where a scene can come from. With no word and no --scene the run falls back to
// Scene1. A word counts even when another option follows it, and a scene given both ways is
// accepted only when the two agree: Scene3 with Scene3 passes, Scene2 with Scene3 is refused.
TEST(AutopilotOptions, TheWordAfterTheOptionsIsTheScene) {
    const struct {
        std::vector<const char*> args;
        bool ok;
        const char* scene;
    } cases[] = {
        {{"--headless", "--autopilot"}, true, "Scene1"},
        {{"--headless", "--autopilot", "Scene4"}, true, "Scene4"},
        {{"--autopilot", "Survival", "--headless"}, true, "Survival"},
        {{"--headless", "--scene", "Scene3", "--autopilot"}, true, "Scene3"},
        {{"--headless", "--scene", "Scene3", "--autopilot", "Scene3"}, true, "Scene3"},
        {{"--headless", "--scene", "Scene2", "--autopilot", "Scene3"}, false, ""},
        {{"--headless", "--autopilot", "-"}, false, ""},
        {{"--autopilot", "--benchmark"}, false, ""},
    };
    for (const auto& c : cases) {
        // The arguments proper start at index 1, after the program's name. The casts only satisfy
        // the char** parameter.
        std::vector<char*> argv{const_cast<char*>("tidebite")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        // Options and error are new for each case, so nothing parsed from one command line can
        // carry over into the next.
        app::Options o;
        std::string error;
        const bool ok = app::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
        EXPECT_EQ(ok, c.ok) << c.args.size() << " " << error;
        // A refused line must explain itself. Its options are not looked at, so the scene column
        // has no effect in those rows.
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_TRUE(o.autopilot);
        EXPECT_EQ(o.scene, c.scene);
        EXPECT_TRUE(o.script.empty()) << "a scene, not a script";
    }
}

// One tally is changed step by step, so each expected line differs only by what was just set. The
// first flag tells success from failure, and the second turns "won in" into "lived" for Survival.
// Figures are rounded to one decimal: 59.66 s prints as 59.7.
TEST(AutopilotLine, SaysWhatHappenedWithTheFigures) {
    app::AutopilotTally t;
    t.seconds = 59.66;
    t.health = 75;
    t.lowest = 50;
    t.damage = 25;
    t.captures = {{"Diver", 2}, {"Fishes", 1}};
    EXPECT_EQ(app::autopilotLine("Scene1", t, true, false, ""),
              "autopilot Scene1: won in 59.7 s, health 75.0 (lowest 50.0), damage 25.0, captures Diver 2, "
              "Fishes 1");
    // An empty capture list still prints, as "none", and the reason passed last follows after
    // "stuck:".
    t.captures.clear();
    EXPECT_EQ(
        app::autopilotLine("Scene4", t, false, false, "out of time at 59.7 s, lining up"),
        "autopilot Scene4: not won after 59.7 s, health 75.0 (lowest 50.0), damage 25.0, captures none; "
        "stuck: out of time at 59.7 s, lining up");
    // The two lines above carry no heals figure; once set, it stands between damage and captures.
    t.heals = 3;
    EXPECT_EQ(
        app::autopilotLine("Survival", t, true, true, ""),
        "autopilot Survival: lived 59.7 s, health 75.0 (lowest 50.0), damage 25.0, heals 3, captures none");
}

// Each test gets its own session of Scene1, run without a window on a data folder named after the
// process id, so that test processes running at the same time do not share files.
class AutopilotInLevel : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ =
            std::filesystem::temp_directory_path() / ("tidebite-autopilot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        app::Options o;
        o.headless = true;
        o.scene = "Scene1";
        o.dataDir = dataDir_.string();
        o.freshData = true;
        o.scenesDir = TIDEBITE_SOURCE_SCENES;
        std::string error;
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use
        // session_.world without checking it. TearDown still runs and removes the folder.
        ASSERT_TRUE(app::openSession(o, {}, session_, error)) << error;
        // The sink drops every log line, keeping the level's messages out of the test output.
        session_.world->log().setSink([](std::string_view) {});
        tbtest::quiet(*session_.world);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session_.world->runFrame();
    }

    app::Session session_;
    std::filesystem::path dataDir_;
};

TEST_F(AutopilotInLevel, SeesTheLoadingTheObjectiveAndThePlayScreen) {
    eng::World& w = *session_.world;
    game::autopilot::Perception p;
    // Half a second at 60 frames a second, early enough that the level is still loading.
    frames(30);
    game::autopilot::perceive(w, p);
    EXPECT_TRUE(p.loading);

    frames(270);  // 5 s: the objective
    game::autopilot::perceive(w, p);
    EXPECT_FALSE(p.loading);
    EXPECT_EQ(p.objective, "Hunt two scuba divers.");
    // Fatal, because the pointer is dereferenced just below.
    ASSERT_NE(p.control("Objective Dialog/Panel/OK"), nullptr);

    const glm::vec2 ok = p.control("Objective Dialog/Panel/OK")->centre();
    // Press and release both come before the next frame, so the button has to take a tap that
    // begins and ends between two frames. The 150 frames after it give the dialog 2.5 s to go
    // away.
    eng::input(w).touchDown(1, ok);
    eng::input(w).touchUp(1, ok);
    frames(150);
    game::autopilot::perceive(w, p);
    // The same Perception is filled again each time, so this also checks that a control seen
    // earlier does not linger in it.
    EXPECT_EQ(p.control("Objective Dialog/Panel/OK"), nullptr);
    EXPECT_TRUE(p.knobShown);
    EXPECT_TRUE(p.sharkShown);
    EXPECT_FLOAT_EQ(p.health, 100.0f);
    EXPECT_EQ(p.counter, "0/2");
    EXPECT_NE(p.control("AttackButton"), nullptr);
    EXPECT_NE(p.control("UpButton"), nullptr);
    // Four divers, a tube and a jet-ski rider count: a marker for each.
    EXPECT_EQ(p.markers.size(), 6u);
    EXPECT_TRUE(p.radarShown);
    // Blips are counted by kind, since the radar may show other things besides people. The total
    // has to match the six markers.
    int people = 0;
    for (const auto& b : p.radar) people += b.kind == "people" ? 1 : 0;
    EXPECT_EQ(people, 6);
    // What is drawn ahead: the boat (no marker) and at least one marked diver; the fish
    // schools lie behind the shark.
    bool markedDiver = false, boat = false;
    // The two flags need one match anywhere in the list, whatever its order, while the checks on
    // Fishes and Shark apply to every sighting.
    for (const auto& s : p.seen) {
        markedDiver = markedDiver || (s.kind == "Diver" && s.marked);
        boat = boat || (s.kind == "Boat" && !s.marked);
        EXPECT_NE(s.kind, "Fishes");
        EXPECT_NE(s.kind, "Shark") << "the player's own shark is not a sighting";
    }
    EXPECT_TRUE(markedDiver);
    EXPECT_TRUE(boat);
}

TEST_F(AutopilotInLevel, HandsTheControlsBackWithNothingHeld) {
    eng::World& w = *session_.world;
    app::AutopilotSession bot(w, eng::Pointer::Touch, false);
    // 720 frames, or 12 s, which reaches well past the objective shown at 5 s. The test sends no
    // touches of its own, so any found afterwards are the bot's.
    for (int i = 0; i < 60 * 12; ++i) {
        bot.beforeTick();
        w.runFrame();
        bot.afterTick();
    }
    // Without a touch held at this point, the zero expected at the end would prove nothing.
    ASSERT_GT(eng::input(w).touchCount(), 0) << "by now it steers";
    EXPECT_GT(bot.tally().seconds, 0.0);
    bot.handBack();
    EXPECT_FALSE(bot.active());
    // One frame passes after the controls are given back, then the bot is called once more as a
    // running loop would do. The second frame would bring to light any touch it still made.
    w.runFrame();
    bot.beforeTick();  // does nothing now
    w.runFrame();
    EXPECT_EQ(eng::input(w).touchCount(), 0);
}

}  // namespace
