// Calling behaviours by operation name: messages to every behaviour of an object and
// delayed calls (invoke).
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::World;
using tbtest::TestPinger;
using tbtest::TestRecorder;

// The returned number is how many behaviours took the call, so it falls to 1 for an operation that
// one of them has and to 0 when the argument cannot be converted. The target may be given by name
// or by reference.
TEST(SendMessage, ReachesEveryBehaviourOfTheObjectThatHasTheOperation) {
    World world(tbtest::services());
    tbtest::quiet(world);
    eng::GameObject* obj = world.createObject("Target");
    auto* rec = obj->addComponent<TestRecorder>();
    auto* pinger = obj->addComponent<TestPinger>();
    auto* second = obj->addComponent<TestPinger>();
    // One recorder and two pingers make 3: two behaviours of the same class on one object are each
    // called.
    EXPECT_EQ(world.sendMessage("Target", "Ping"), 3);
    EXPECT_EQ(pinger->pings, 1);
    EXPECT_EQ(second->pings, 1);
    EXPECT_EQ(tbtest::linesStarting(world, "Target Ping").size(), 1u);

    EXPECT_EQ(world.sendMessage(*obj, "Add", {5}), 1) << "only the recorder has Add";
    EXPECT_EQ(rec->counter, 5);
    EXPECT_EQ(world.sendMessage(*obj, "Add", {"five"}), 0) << "a wrong argument is refused";
    EXPECT_EQ(rec->counter, 5);
    // The accepted Add left no warning for the two pingers that lack it; the one warning comes
    // from the text argument. ASSERT stops the test here, as the next line reads index 0.
    ASSERT_EQ(world.log().warnings().size(), 1u);
    EXPECT_NE(world.log().warnings()[0].find("\"Add\""), std::string::npos) << world.log().warnings()[0];
    EXPECT_TRUE(world.log().warnings().size() == 1u);
}

TEST(SendMessage, MissingOrInactiveObjectWarnsOncePerNameAndOperation) {
    World world(tbtest::services());
    tbtest::quiet(world);
    world.createObject("Asleep")->setActive(false);
    EXPECT_EQ(world.sendMessage("Nobody", "Ping"), 0);
    EXPECT_EQ(world.sendMessage("Nobody", "Ping"), 0);
    EXPECT_EQ(world.sendMessage("Asleep", "Ping"), 0);
    EXPECT_EQ(world.sendMessage("Nobody", "Pong"), 0);
    // Four sends give three warnings: the repeated pair "Nobody" and "Ping" stays silent, while a
    // new name or a new operation warns again. A missing object and an inactive one get the same
    // wording.
    EXPECT_EQ(world.log().warnings(),
              (std::vector<std::string>{"no active object named \"Nobody\" to receive \"Ping\"",
                                        "no active object named \"Asleep\" to receive \"Ping\"",
                                        "no active object named \"Nobody\" to receive \"Pong\""}));
}

TEST(Invoke, FiresAfterTheDelayInGameTimeEvenWhileInactive) {
    World world(tbtest::services());
    auto* rec = world.createObject("Late")->addComponent<TestRecorder>();
    rec->invoke("Ping", 0.5f);
    // A frame is 1/60 s, so 29 frames make about 0.483 s, just short of the delay; the 30th
    // reaches 0.5 s.
    for (int i = 0; i < 29; ++i) world.runFrame();
    EXPECT_TRUE(tbtest::linesStarting(world, "Late Ping").empty());
    // Switched off one frame before the call is due. A pending invoke outlives this, whereas a
    // sequence ends with the deactivation.
    rec->gameObject().setActive(false);
    world.runFrame();
    EXPECT_EQ(tbtest::linesStarting(world, "Late Ping").size(), 1u);
    for (int i = 0; i < 60; ++i) world.runFrame();
    EXPECT_EQ(tbtest::linesStarting(world, "Late Ping").size(), 1u) << "once";
}

TEST(Invoke, CancelledWhenTheOwnerIsDestroyed) {
    World world(tbtest::services());
    auto* rec = world.createObject("Gone")->addComponent<TestRecorder>();
    // The control: its call, due after 6 frames, proves that 30 frames are enough, so the silence
    // of "Gone" is due to the destruction.
    auto* keeper = world.createObject("Kept")->addComponent<TestRecorder>();
    rec->invoke("Ping", 0.1f);
    keeper->invoke("Ping", 0.1f);
    world.destroy(&rec->gameObject());
    for (int i = 0; i < 30; ++i) world.runFrame();
    EXPECT_TRUE(tbtest::linesStarting(world, "Gone Ping").empty());
    EXPECT_EQ(tbtest::linesStarting(world, "Kept Ping").size(), 1u);
}

TEST(Invoke, UnknownOperationWarnsAndCallsNothing) {
    World world(tbtest::services());
    tbtest::quiet(world);
    auto* rec = world.createObject("R")->addComponent<TestRecorder>();
    rec->invoke("NoSuchThing", 0.0f);
    rec->invoke("Add", 0.0f);  // needs an argument: refused when it comes due
    world.runFrame();
    // Each bad call leaves one warning, in the order the calls were made, and neither touches the
    // counter.
    ASSERT_EQ(world.log().warnings().size(), 2u);
    EXPECT_NE(world.log().warnings()[0].find("'NoSuchThing'"), std::string::npos)
        << world.log().warnings()[0];
    EXPECT_NE(world.log().warnings()[1].find("Add"), std::string::npos) << world.log().warnings()[1];
    EXPECT_EQ(rec->counter, 0);
}

}  // namespace
