// Game time: frame length from the time scale, waits that do not end while the game
// is all but paused, and physics steps every 0.02 s of game time.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::World;
using tbtest::TestRecorder;

TEST(Time, FrameLengthIsASixtiethTimesTheScale) {
    World world(tbtest::services());
    struct Case {
        float scale;
        double expected;
    };
    // All four cases run in one world, so the checks after the loop see totals: four frames, 4/60
    // s of real time whatever the scale, and the scale left by the last case, -3 held as 0.
    for (const Case& c : {Case{1.0f, 1.0 / 60}, Case{0.5f, 0.5 / 60}, Case{0.0f, 0.0}, Case{-3.0f, 0.0}}) {
        world.time().setTimeScale(c.scale);
        const double before = world.time().time();
        world.runFrame();
        EXPECT_NEAR(world.time().deltaTime(), c.expected, 1e-9) << "scale " << c.scale;
        EXPECT_NEAR(world.time().time() - before, c.expected, 1e-9) << "scale " << c.scale;
        EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 1.0f / 60);
    }
    EXPECT_EQ(world.time().timeScale(), 0.0f) << "negative scales count as 0";
    EXPECT_EQ(world.time().frameCount(), 4u);
    EXPECT_NEAR(world.time().realTime(), 4.0 / 60, 1e-12);
}

eng::Sequence halfSecond(TestRecorder* self) {
    co_await eng::Wait{0.5};
    self->note("waited");
}

TEST(Time, WaitDoesNotEndWhileAlmostPausedAndEndsSoonAfterResuming) {
    World world(tbtest::services());
    auto* rec = world.createObject("W")->addComponent<TestRecorder>();
    rec->startSequence(halfSecond(rec));
    world.time().setTimeScale(1e-7f);
    // 36000 frames at 1e-7 / 60 s each add up to about 0.00006 s of game time, far short of the
    // half second waited for.
    for (int i = 0; i < 36000; ++i) world.runFrame();  // ten minutes of frames
    EXPECT_TRUE(tbtest::linesStarting(world, "W waited").empty());
    EXPECT_GT(world.time().time(), 0.0) << "tiny frames still add up";
    world.time().setTimeScale(1.0f);
    int frames = 0;
    // The cap of 100 ends the loop even if the wait never does. At full scale 29 frames give 0.483
    // s and 30 give 0.5 s, so the tiny sum from before does not bring the end forward by a frame.
    while (tbtest::linesStarting(world, "W waited").empty() && frames < 100) {
        world.runFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 30);
}

// Two overlapping triggers report one enter and then a stay per physics step.
struct StepCounter : ::testing::Test {
    // The physics world has to be among the services before the World is constructed, so a lambda
    // called on the spot builds the complete set.
    World world{[] {
        auto s = tbtest::services();
        s.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
        return s;
    }()};
    int stays = 0, enters = 0;
    void SetUp() override {
        auto* rec = world.createObject("A")->addComponent<TestRecorder>();
        // Only the log line is switched off; the onStay hook still runs and counts.
        rec->logTriggerStay = false;
        rec->onStay = [this](TestRecorder&, eng::Collider&) { ++stays; };
        rec->onEnter = [this](TestRecorder&, eng::Collider&) { ++enters; };
        // Neither object is given a position, so the two colliders overlap from the start. Only A
        // carries a recorder, so each contact is counted once.
        rec->gameObject().addComponent<eng::Collider>()->isTrigger = true;
        world.createObject("B")->addComponent<eng::Collider>();
    }
};

TEST_F(StepCounter, PhysicsStepsEveryFiftiethOfAGameSecond) {
    world.runFrame();
    EXPECT_EQ(enters, 0) << "1/60 s is less than one step";
    // With the frame above this makes 60 frames, or 1 s. The first of the 50 steps reports the
    // enter and the other 49 a stay.
    for (int i = 0; i < 59; ++i) world.runFrame();  // 1 s: 50 steps
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(stays, 49);
    world.time().setTimeScale(2.0f);
    // 30 frames of 2/60 s are another 50 steps, so the stays go from 49 to 99.
    for (int i = 0; i < 30; ++i) world.runFrame();  // 1 s more
    EXPECT_EQ(stays, 99);
}

TEST_F(StepCounter, PausedGameMakesNoContacts) {
    world.time().setTimeScale(0.0f);
    for (int i = 0; i < 600; ++i) world.runFrame();
    EXPECT_EQ(enters + stays, 0);
    world.time().setTimeScale(1e-7f);
    // 6000 of these frames give only 0.00001 s of game time, well below the 0.02 s of one step.
    for (int i = 0; i < 6000; ++i) world.runFrame();
    EXPECT_EQ(enters + stays, 0);
}

}  // namespace
