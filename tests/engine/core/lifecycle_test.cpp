// The order of a behaviour's callbacks: on creation, on scene load, on activation and
// enabling, and the order in which behaviours start and tick.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::GameObject;
using eng::World;
using Lines = std::vector<std::string>;
using tbtest::addRecorder;
using tbtest::TestRecorder;

TEST(Lifecycle, CreatedObjectWakesAtOnceStartsOnTheNextFrameAndIsFreedAtFrameEnd) {
    World world(tbtest::services());
    GameObject* obj = world.createObject("A");
    // The object is active, so awake and onEnable run inside addComponent, before a frame has run.
    obj->addComponent<TestRecorder>();
    EXPECT_EQ(world.log().lines(), (Lines{"A awake", "A onEnable"}));

    world.runFrame();
    world.runFrame();
    // Skips the two creation lines. Start comes once, just before the first update.
    EXPECT_EQ(tbtest::linesFrom(world, 2), (Lines{"A start", "A update", "A update"}));

    world.destroy(obj);
    EXPECT_EQ(world.log().lines().size(), 5u) << "destroy is deferred";
    world.runFrame();
    // The doomed object gets one more update, since the destroy is carried out only at the end of
    // this frame.
    EXPECT_EQ(tbtest::linesFrom(world, 5), (Lines{"A update", "A onDisable", "A onDestroy"}));
    world.runFrame();
    EXPECT_EQ(world.log().lines().size(), 8u) << "nothing more after it is freed";
}

TEST(Lifecycle, SceneLoadWakesEveryObjectBeforeAnyStartsWithFieldsAlreadySet) {
    tbtest::ScratchContent content;
    // B is given no label, so its awake line is bare. A and C print theirs in awake, which shows
    // that the fields were set before the callback ran.
    content.write("Two.json", R"({"objects": [
        {"name": "A", "components": [{"type": "TestRecorder", "label": "first"}]},
        {"name": "B", "components": [{"type": "TestRecorder"}],
         "children": [{"name": "C", "components": [{"type": "TestRecorder", "label": "third"}]}]}
    ]})");
    eng::SceneLibrary lib(content.root());
    auto s = tbtest::services();
    s.scenes = &lib;
    World world(std::move(s));
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("Two", error)) << error;
    // Waking goes object by object, each with awake and then onEnable, and a parent comes before
    // its children.
    EXPECT_EQ(world.log().lines(),
              (Lines{"A awake first", "A onEnable", "B awake", "B onEnable", "C awake third", "C onEnable"}));

    world.runFrame();
    // All starts run before the first update, so an update can rely on every behaviour of the
    // scene having started.
    EXPECT_EQ(tbtest::linesFrom(world, 6),
              (Lines{"A start", "B start", "C start", "A update", "B update", "C update"}));
}

TEST(Lifecycle, BehaviourMadeDuringATickStartsAndTicksOnlyOnTheNextFrame) {
    World world(tbtest::services());
    TestRecorder* a = addRecorder(world, "A");
    a->onUpdate = [](TestRecorder& self) {
        if (self.world().time().frameCount() == 1) addRecorder(self.world(), "N");
    };
    world.runFrame();
    // N wakes inside A's update but does not tick in this frame, although it comes after A in
    // creation order.
    EXPECT_EQ(tbtest::linesFrom(world, 2), (Lines{"A start", "A update", "N awake", "N onEnable"}));
    world.runFrame();
    // N starts before A updates because the starts of a frame come ahead of its ticks.
    EXPECT_EQ(tbtest::linesFrom(world, 6), (Lines{"N start", "A update", "N update"}));
}

TEST(Lifecycle, InactiveObjectSleepsUntilActivatedThenStartsOnTheNextFrame) {
    World world(tbtest::services());
    GameObject* parent = world.createObject("P");
    parent->setActive(false);
    TestRecorder* sleeper = addRecorder(world, "S", parent);
    EXPECT_FALSE(sleeper->hasAwoken()) << "its parent is inactive";
    TestRecorder* a = addRecorder(world, "A");
    a->onUpdate = [parent](TestRecorder& self) {
        // By the time of this update in frame 2 the starts of that frame are over, so S wakes at
        // once but has to wait for frame 3 to start.
        if (self.world().time().frameCount() == 2) parent->setActive(true);
    };
    world.runFrame();
    world.runFrame();
    EXPECT_TRUE(tbtest::linesStarting(world, "S start").empty());
    EXPECT_EQ(tbtest::linesStarting(world, "S "), (Lines{"S awake", "S onEnable"}));
    world.runFrame();
    EXPECT_EQ(tbtest::linesStarting(world, "S "), (Lines{"S awake", "S onEnable", "S start", "S update"}));

    // Off and on again: no second awake or start.
    parent->setActive(false);
    // Both switches happen between two frames, yet each one calls its callback: onDisable for the
    // first, onEnable for the second.
    parent->setActive(true);
    world.runFrame();
    EXPECT_EQ(tbtest::linesStarting(world, "S "), (Lines{"S awake", "S onEnable", "S start", "S update",
                                                         "S onDisable", "S onEnable", "S update"}));
}

TEST(Lifecycle, DisabledBehaviourAwakesButNeitherEnablesNorStartsUntilEnabled) {
    World world(tbtest::services());
    GameObject* host = world.createObject("D");
    // The object is off while the recorder is added and disabled. On an active object addComponent
    // would enable it before setEnabled(false) could run.
    host->setActive(false);
    auto* rec = host->addComponent<TestRecorder>();
    rec->setEnabled(false);
    // Activation wakes even a disabled behaviour, but onEnable and start are held back until it is
    // enabled.
    host->setActive(true);
    world.runFrame();
    world.runFrame();
    EXPECT_EQ(world.log().lines(), (Lines{"D awake"}));

    rec->setEnabled(true);
    // onEnable runs inside setEnabled, while start still waits for the next frame.
    EXPECT_EQ(world.log().lines(), (Lines{"D awake", "D onEnable"}));
    world.runFrame();
    EXPECT_EQ(world.log().lines(), (Lines{"D awake", "D onEnable", "D start", "D update"}));
    rec->setEnabled(false);
    world.runFrame();
    EXPECT_EQ(world.log().lines().back(), "D onDisable") << "no update while disabled";
}

TEST(Lifecycle, BehavioursTickInCreationOrderThroughDestroysReactivationAndSlotReuse) {
    World world(tbtest::services());
    std::vector<GameObject*> objs;
    for (const char* name : {"o1", "o2", "o3", "o4"}) objs.push_back(&addRecorder(world, name)->gameObject());
    world.runFrame();
    // o2 goes away (its slot is reused by o5), o3 is switched off and on again.
    world.destroy(objs[1]);
    world.runFrame();
    objs[2]->setActive(false);
    addRecorder(world, "o5");
    // o3 is switched on after o5 was made. Ordering by activation would put o3 last, and ordering
    // by slot would put o5 second. Creation order gives o1, o3, o4, o5.
    objs[2]->setActive(true);
    const size_t before = world.log().lines().size();
    world.runFrame();
    Lines updates;
    for (const auto& line : tbtest::linesFrom(world, before))
        if (line.find(" update") != std::string::npos) updates.push_back(line);
    EXPECT_EQ(updates, (Lines{"o1 update", "o3 update", "o4 update", "o5 update"}));
}

TEST(Lifecycle, StartsRunInCreationOrderWhateverOrderTheyBecameLive) {
    World world(tbtest::services());
    GameObject* early = world.createObject("early");
    // Off before the recorder is added, so it neither wakes nor queues a start until A switches it
    // on.
    early->setActive(false);
    early->addComponent<TestRecorder>();
    TestRecorder* a = addRecorder(world, "A");
    a->onUpdate = [early](TestRecorder& self) {
        if (self.world().time().frameCount() != 1) return;
        addRecorder(self.world(), "late");
        early->setActive(true);  // made before "late", so it starts first
    };
    world.runFrame();
    // Frame 1 has logged the wake-up of both newcomers, so the comparison begins after it and
    // covers frame 2 alone.
    const size_t before = world.log().lines().size();
    world.runFrame();
    // "late" woke first, but "early" was made first and leads in the starts as well as in the
    // updates, where it even comes before A.
    EXPECT_EQ(tbtest::linesFrom(world, before),
              (Lines{"early start", "late start", "early update", "A update", "late update"}));
}

}  // namespace
