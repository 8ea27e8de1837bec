// A steady frame allocates nothing: every level and "Survival", run as the game runs
// them (SQLite settings, Bullet collisions), with the shark swimming and turning on the
// touch joystick, and the log lines its creatures write (a hunter that sees the shark
// writes every frame) from the start of the run. Heap allocations are counted across
// 120 frames after a warm-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/black_box.h"
#include "app/game_session.h"
#include "app/replay_file.h"
#include "app/session_recorder.h"
#include "app/state_hash.h"
#include "engine/core/game_object.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/render/scene_view.h"
#include "engine/render/transform_history.h"
#include "game/player/player_joy_stick.h"
#include "tests/app/allocation_counter.h"
#include "tests/engine/engine_test_support.h"

namespace {

constexpr int kWarmUpFrames = 240;
constexpr int kCountedFrames = 120;

class SteadyFrame : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("tidebite-alloc-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dataDir_);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir_); }

    // Opens `scene` as the driver does; false when the scene does not load.
    bool open(const std::string& scene, app::Session& session) {
        app::Options o;
        o.headless = true;
        o.scene = scene;
        o.dataDir = dataDir_.string();
        o.freshData = true;
        o.scenesDir = TIDEBITE_SOURCE_SCENES;
        // The log file the driver writes, so that the lines go where a run's go.
        o.logFile = (dataDir_ / (scene + ".log")).string();
        std::string error;
        if (!app::openSession(o, {}, session, error)) {
            lastError_ = error;
            return false;
        }
        tbtest::quiet(*session.world);
        return true;
    }

    std::filesystem::path dataDir_;
    std::string lastError_;
};

game::PlayerJoyStick* joystickOf(eng::World& world) {
    for (eng::GameObject* o : world.objects())
        if (auto* j = o->getComponent<game::PlayerJoyStick>()) return j;
    return nullptr;
}

// Holds the knob up and to the right of its rest place: the shark swims fast and turns,
// so it sweeps through the level, meeting whatever lives there.
void swim(eng::World& world, game::PlayerJoyStick& joystick) {
    const glm::vec2 screen(static_cast<float>(eng::device(world).screenWidth()),
                           static_cast<float>(eng::device(world).screenHeight()));
    const glm::vec2 rest = glm::vec2(joystick.joystickOrigionalpos) * screen;
    eng::input(world).touchDown(0, rest);
    world.runFrame();
    eng::input(world).touchMove(0, rest + glm::vec2(0.02f, 0.05f) * screen);
}

// Allocations in kCountedFrames steady frames of `world`, the stack of the first one
// written to standard error.
uint64_t allocationsPerSteadyRun(eng::World& world) {
    tbtest::AllocationCounter counter;
    for (int i = 0; i < kCountedFrames; ++i) world.runFrame();
    counter.disarm();
    counter.printFirstAllocation();
    return counter.count();
}

TEST_F(SteadyFrame, LevelsAndSurvivalAllocateNothingWhileTheSharkSwims) {
    // Every level the game plays, and the menus, where nobody swims; a menu warms up
    // for longer, past its ads' first answers (a one-off, a few seconds in).
    struct Case {
        const char* scene;
        bool played;
        int warmUpFrames = kWarmUpFrames;
    };
    const Case cases[] = {{"Scene1", true},
                          {"Scene2", true},
                          {"Scene3", true},
                          {"Scene4", true},
                          {"Scene5", true},
                          {"Scene6", true},
                          {"Scene7", true},
                          {"Scene8", true},
                          {"Survival", true},
                          {"Stress", true},
                          {"MainMenu", false, 3 * kWarmUpFrames},
                          {"LevelSelection", false, 3 * kWarmUpFrames}};
    int run = 0;
    uint64_t linesCounted = 0;
    for (const Case& c : cases) {
        const std::string scene = c.scene;
        SCOPED_TRACE(scene);
        app::Session session;
        if (!open(scene, session)) {
            ASSERT_NE(scene, "Scene1") << lastError_;  // the representative level must load
            std::fprintf(stderr, "%s not run: %s\n", c.scene, lastError_.c_str());
            continue;
        }
        eng::World& world = *session.world;
        world.runFrame();
        world.runFrame();  // start
        game::PlayerJoyStick* joystick = c.played ? joystickOf(world) : nullptr;
        eng::GameObject* shark = nullptr;
        if (c.played) {
            ASSERT_NE(joystick, nullptr) << "no touch joystick in the level";
            shark = joystick->player.get();
            ASSERT_NE(shark, nullptr);
            swim(world, *joystick);
        }
        for (int i = 0; i < c.warmUpFrames; ++i) world.runFrame();
        const glm::vec3 before = shark ? shark->position() : glm::vec3(0.0f);
        const uint64_t lines = world.log().lineCount();
        EXPECT_EQ(allocationsPerSteadyRun(world), 0u)
            << "heap allocations in " << kCountedFrames << " frames";
        linesCounted += world.log().lineCount() - lines;
        if (c.played) {
            EXPECT_GT(eng::distance(before, shark->position()), 1.0f) << "the shark did not swim";
            EXPECT_TRUE(joystick->isJoyStickTouched);
        }
        ++run;
    }
    EXPECT_GE(run, 1);
    EXPECT_GT(linesCounted, 0u) << "no level wrote a log line while counted: the log's path went untested";
}

// A session recorded as the window records one (a file and the black box) with the
// knob moved every frame: once the recorder has warmed up, the frames between two
// hashes write their step lines without allocating, and so does the frame after them,
// which hashes every object's fields. The file then holds every counted frame's events
// and that frame's hash.
TEST_F(SteadyFrame, RecordingAllocatesNothingWithInputEveryFrame) {
    app::Session session;
    ASSERT_TRUE(open("Scene1", session)) << lastError_;
    eng::World& world = *session.world;
    app::Options options;
    options.headless = true;
    const std::string path = (dataDir_ / "steady.replay").string();
    std::string error;
    auto file = app::recordingFile(path, error);
    ASSERT_NE(file, nullptr) << error;
    auto recorder = std::make_unique<app::SessionRecorder>(session, options);
    recorder->addSink(std::move(file));
    recorder->addSink(std::make_unique<app::BlackBox>(dataDir_, 1u << 20));
    app::SessionRecorder& rec = *recorder;
    world.addService(std::move(recorder));
    world.runFrame();
    world.runFrame();
    game::PlayerJoyStick* joystick = joystickOf(world);
    ASSERT_NE(joystick, nullptr);
    swim(world, *joystick);
    const glm::vec2 screen(static_cast<float>(eng::device(world).screenWidth()),
                           static_cast<float>(eng::device(world).screenHeight()));
    const glm::vec2 knob = glm::vec2(joystick->joystickOrigionalpos) * screen;
    int step = 0;
    // The knob circles its rest place: a new position, so a new event, every frame.
    const auto frame = [&] {
        const float a = 0.1f * static_cast<float>(step++);
        eng::input(world).touchMove(0, knob + glm::vec2(std::cos(a), std::sin(a)) * 0.04f * screen);
        world.runFrame();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    while (rec.lastTick() % app::SessionRecorder::kHashEvery != 0) frame();
    const uint64_t firstCounted = rec.lastTick() + 1;
    constexpr int kBetweenHashes = static_cast<int>(app::SessionRecorder::kHashEvery) - 1;
    tbtest::AllocationCounter counter;
    for (int i = 0; i < kBetweenHashes; ++i) frame();
    counter.disarm();
    counter.printFirstAllocation();
    EXPECT_EQ(counter.count(), 0u) << "heap allocations in " << kBetweenHashes << " recorded frames";
    {
        tbtest::AllocationCounter hashed;
        frame();
        hashed.disarm();
        hashed.printFirstAllocation();
        EXPECT_EQ(hashed.count(), 0u) << "heap allocations in the hashed frame " << rec.lastTick();
    }
    const uint64_t hashedTick = rec.lastTick();
    ASSERT_EQ(hashedTick % app::SessionRecorder::kHashEvery, 0u);
    const uint64_t lastCounted = rec.lastTick();
    rec.finish();

    std::ifstream in(path, std::ios::binary);
    app::Replay replay;
    ASSERT_TRUE(app::readReplay(in, path, replay, error)) << error;
    size_t stepsCounted = 0;
    for (const app::ReplayStep& s : replay.steps)
        if (s.tick >= firstCounted && s.tick <= lastCounted && !s.events.empty()) ++stepsCounted;
    EXPECT_EQ(lastCounted + 1 - firstCounted, static_cast<uint64_t>(kBetweenHashes) + 1);
    EXPECT_EQ(stepsCounted, static_cast<size_t>(kBetweenHashes) + 1)
        << "a counted frame's events were not written";
    ASSERT_FALSE(replay.checks.empty());
    const app::ReplayCheck& check = replay.checks.back();
    EXPECT_EQ(check.tick, hashedTick);
    EXPECT_EQ(check.total, app::stateHash(world)) << "the counted hash is not the world's";
    EXPECT_EQ(check.objects, app::stateDigest(world).objects);
}

// What a drawn frame works out before any GL, as the window does it: the poses after
// the tick, then the scene view between the last two ticks. Once the view's lists have
// grown to what the level shows, a frame allocates nothing, in the level with the most
// to draw as in "Survival".
TEST_F(SteadyFrame, DrawPreparationAllocatesNothingOnceWarm) {
    for (const char* scene : {"Survival", "Stress"}) {
        SCOPED_TRACE(scene);
        app::Session session;
        ASSERT_TRUE(open(scene, session)) << lastError_;
        eng::World& world = *session.world;
        world.runFrame();
        world.runFrame();
        game::PlayerJoyStick* joystick = joystickOf(world);
        ASSERT_NE(joystick, nullptr);
        swim(world, *joystick);
        eng::TransformHistory history;
        eng::SceneView view;
        const auto frame = [&] {
            world.runFrame();
            history.capture(world);
            eng::buildSceneView(world, &history, 0.5f, {1280, 720}, view);
        };
        // Fewer frames than above: a debug build takes tens of milliseconds over a
        // view of "Stress".
        constexpr int kWarmDrawn = 60, kCountedDrawn = 30;
        for (int i = 0; i < kWarmDrawn; ++i) frame();
        size_t drawn = 0;
        tbtest::AllocationCounter counter;
        for (int i = 0; i < kCountedDrawn; ++i) {
            frame();
            drawn += view.opaque.size() + view.translucent.size();
        }
        counter.disarm();
        counter.printFirstAllocation();
        EXPECT_EQ(counter.count(), 0u) << "heap allocations in " << kCountedDrawn << " drawn frames";
        EXPECT_GT(drawn, static_cast<size_t>(kCountedDrawn) * 100) << "the level showed next to nothing";
    }
}

// The counter itself: frames of a world whose objects only do arithmetic count
// nothing; a behaviour that builds a long text every frame is caught.
TEST(AllocationCounter, CatchesAFrameThatAllocates) {
    eng::World world(tbtest::services());
    world.createObject("Still")->setPosition({1, 2, 3});
    world.runFrame();
    {
        tbtest::AllocationCounter counter;
        for (int i = 0; i < 10; ++i) world.runFrame();
        counter.disarm();
        EXPECT_EQ(counter.count(), 0u);
    }
    tbtest::TestRecorder* r = tbtest::addRecorder(world, "Chatty");
    r->onUpdate = [](tbtest::TestRecorder& self) {
        self.label = std::string(40, 'x') + std::to_string(self.counter++);
    };
    world.runFrame();
    world.runFrame();
    tbtest::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) world.runFrame();
    counter.disarm();
    EXPECT_GE(counter.count(), 10u);
}

}  // namespace
