// Deferred destroy: objects stay usable for the rest of the frame, are freed at its
// end with onDisable and onDestroy once, take their children along, and their
// handles never come back to life when the slot is reused.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/widgets/widgets.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::GameObject;
using eng::World;
using Lines = std::vector<std::string>;
using tbtest::addRecorder;
using tbtest::TestRecorder;

// Counts whole lines that are equal to `line`, so "Child onDestroy" is not found inside
// "Grandchild onDestroy".
size_t countOf(World& world, const std::string& line) {
    const auto& lines = world.log().lines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(Destroy, ObjectStaysUsableUntilFrameEndThenHandlesReadNull) {
    World world(tbtest::services());
    GameObject* doomed = world.createObject("Doomed");
    auto* text = doomed->addComponent<eng::Text>();
    eng::ObjectRef ref = doomed;
    eng::CompRef<eng::Text> textRef = text;
    TestRecorder* killer = addRecorder(world, "Killer");
    bool usableAfterDestroy = false;
    killer->onUpdate = [&](TestRecorder& self) {
        // The frame count is already 1 during the first runFrame, so the destroy happens in the
        // middle of that frame's updates.
        if (self.world().time().frameCount() != 1) return;
        self.world().destroy(doomed);
        text->text = "still here";
        // Checked inside the same update, right after the destroy. Both handles, the pending flag
        // and the lookup by name must still treat the object as present.
        usableAfterDestroy = ref.get() == doomed && textRef.get() == text && doomed->isDestroyPending() &&
                             self.world().find("Doomed") == doomed;
    };
    world.runFrame();
    EXPECT_TRUE(usableAfterDestroy);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(textRef.get(), nullptr);
    EXPECT_EQ(world.find("Doomed"), nullptr);
    EXPECT_EQ(world.objects().size(), 1u);
}

TEST(Destroy, CallbacksRunOnceForTheObjectAndItsChildren) {
    World world(tbtest::services());
    TestRecorder* parent = addRecorder(world, "Parent");
    TestRecorder* child = addRecorder(world, "Child", &parent->gameObject());
    addRecorder(world, "Grandchild", &child->gameObject());
    // The newest object is last in the list, so this is the grandchild. A handle is taken rather
    // than a pointer because it is read after the object is freed.
    eng::ObjectRef grandchild = world.objects().back();
    world.runFrame();
    world.destroy(&parent->gameObject());
    world.destroy(&parent->gameObject());  // asking twice changes nothing
    world.runFrame();
    for (const char* name : {"Parent", "Child", "Grandchild"}) {
        EXPECT_EQ(countOf(world, std::string(name) + " onDisable"), 1u) << name;
        EXPECT_EQ(countOf(world, std::string(name) + " onDestroy"), 1u) << name;
    }
    EXPECT_FALSE(grandchild);
    EXPECT_TRUE(world.objects().empty());
}

TEST(Destroy, ChildDestroyedBeforeItsParentInTheSameFrameIsFreedOnce) {
    World world(tbtest::services());
    TestRecorder* parent = addRecorder(world, "Parent");
    TestRecorder* child = addRecorder(world, "Child", &parent->gameObject());
    eng::ObjectRef childRef = &child->gameObject();
    world.destroy(&child->gameObject());
    // The child is now doomed twice, once by its own request and once as part of its parent's
    // tree. It must still get one onDestroy.
    world.destroy(&parent->gameObject());
    world.runFrame();
    EXPECT_EQ(countOf(world, "Child onDestroy"), 1u);
    EXPECT_EQ(countOf(world, "Parent onDestroy"), 1u);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(world.objects().empty());
    // The freed slots are handed out once each.
    GameObject* a = world.createObject("a");
    GameObject* b = world.createObject("b");
    // If the child's slot had been freed twice, both new objects could be given the same index.
    EXPECT_NE(a->id().index, b->id().index);
}

// A behaviour destroyed during the tick phase by one that ticks before it still gets
// its update in that frame: destroys wait for the frame's end (engine/core/frame.h).
TEST(Destroy, DestroyedDuringTheTickPhaseStillTicksThatFrame) {
    World world(tbtest::services());
    TestRecorder* first = addRecorder(world, "First");
    TestRecorder* second = addRecorder(world, "Second");
    GameObject* secondObj = &second->gameObject();
    // In frame 2 the first recorder dooms the second before the second has ticked. The second
    // still ticks and then asks for its own destroy, which adds no further callbacks.
    first->onUpdate = [secondObj](TestRecorder& self) {
        if (self.world().time().frameCount() == 2) self.world().destroy(secondObj);
    };
    second->onUpdate = [](TestRecorder& self) {
        if (self.world().time().frameCount() == 2) self.world().destroy(&self.gameObject());  // and itself
    };
    world.runFrame();
    // Remembers the log length so that the comparison below covers frame 2 alone, without the
    // awake and start lines.
    const size_t before = world.log().lines().size();
    world.runFrame();
    EXPECT_EQ(tbtest::linesFrom(world, before),
              (Lines{"First update", "Second update", "Second onDisable", "Second onDestroy"}));
    world.runFrame();
    // With the second recorder gone, the first one's update is the last line of frame 3.
    EXPECT_EQ(world.log().lines().back(), "First update");
}

TEST(Destroy, DestroyAskedForInOnDestroyIsFreedInTheSameFrame) {
    World world(tbtest::services());
    TestRecorder* a = addRecorder(world, "A");
    addRecorder(world, "B");
    eng::ObjectRef b = world.objects().back();
    // The hook runs at the frame's end, while destroys are already being carried out. B must be
    // picked up in that same pass instead of waiting for the next frame. The handle is captured by
    // value, so the hook does not depend on a raw pointer to B.
    a->onDestroyHook = [b](TestRecorder& self) { self.world().destroy(b.get()); };
    world.destroy(&a->gameObject());
    world.runFrame();
    EXPECT_FALSE(b);
    EXPECT_EQ(countOf(world, "B onDestroy"), 1u);
}

TEST(Destroy, ObjectThatNeverWokeGetsNoCallbacks) {
    World world(tbtest::services());
    GameObject* sleeper = world.createObject("Sleeper");
    // Switched off before the component is added. On an active object the recorder would wake
    // inside addComponent and log its awake and onEnable lines.
    sleeper->setActive(false);
    sleeper->addComponent<TestRecorder>();
    world.destroy(sleeper);
    world.runFrame();
    EXPECT_TRUE(world.log().lines().empty());
}

TEST(Destroy, ReusedSlotDoesNotReviveOldHandles) {
    World world(tbtest::services());
    GameObject* old = world.createObject("Old");
    eng::CompRef<eng::Text> oldText = old->addComponent<eng::Text>();
    eng::ObjectRef oldRef = old;
    const eng::ObjectId oldId = old->id();
    world.destroy(old);
    world.runFrame();
    GameObject* fresh = world.createObject("Fresh");
    // The new object gets a Text as well, so the old component handle has a component of the right
    // type to be confused with.
    fresh->addComponent<eng::Text>();
    // With equal indexes the generation is what tells the old handle from the new object. Without
    // reuse the checks below would pass without testing that.
    ASSERT_EQ(fresh->id().index, oldId.index) << "the test needs the freed slot to be reused";
    EXPECT_NE(fresh->id().generation, oldId.generation);
    EXPECT_EQ(oldRef.get(), nullptr);
    EXPECT_EQ(oldText.get(), nullptr);
    EXPECT_EQ(world.objectAt(oldId), nullptr);
    EXPECT_EQ(world.objectAt(fresh->id()), fresh);
}

}  // namespace
