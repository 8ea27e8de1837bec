// World::find: the first active object with exactly that name, in creation order.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "tests/engine/engine_test_support.h"

namespace {

using eng::GameObject;
using eng::World;

TEST(Find, ExactCaseSensitiveNameFirstActiveInCreationOrder) {
    World world(tbtest::services());
    GameObject* hidden = world.createObject("Coin");
    hidden->setActive(false);
    GameObject* parent = world.createObject("Box");
    // Its own flag stays on throughout. Only its parent's flag decides whether it can be found.
    GameObject* underHidden = world.createObject("Coin", parent);
    GameObject* first = world.createObject("Coin");
    world.createObject("Coin");
    world.createObject("coin");
    world.createObject("Coin ");

    parent->setActive(false);
    EXPECT_EQ(world.find("Coin"), first) << "own flag off and parent off are both skipped";
    parent->setActive(true);
    EXPECT_EQ(world.find("Coin"), underHidden) << "created before `first`";
    // Another case, a mere beginning of the name and an empty string match nothing. In particular,
    // an empty name does not mean the first object.
    EXPECT_EQ(world.find("COIN"), nullptr);
    EXPECT_EQ(world.find("Coi"), nullptr);
    EXPECT_EQ(world.find(""), nullptr);
    // Switching the oldest "Coin" on puts it ahead again, because its place comes from its
    // creation and not from its activation.
    hidden->setActive(true);
    EXPECT_EQ(world.find("Coin"), hidden);
}

TEST(Find, FreedObjectsAreGoneAndNewOnesComeLastEvenInAReusedSlot) {
    World world(tbtest::services());
    GameObject* a = world.createObject("Twin");
    world.createObject("Spacer");
    world.destroy(a);
    EXPECT_EQ(world.find("Twin"), a) << "still there until the frame ends";
    world.runFrame();
    EXPECT_EQ(world.find("Twin"), nullptr);
    GameObject* b = world.createObject("Twin");
    GameObject* spacer = world.find("Spacer");
    // A second, newer "Twin" gives the lookup a choice, so the check below shows that the older
    // one wins.
    world.createObject("Twin");
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(world.find("Twin"), b);
    EXPECT_EQ(world.objects().front(), spacer) << "creation order, not slot order";
}

}  // namespace
