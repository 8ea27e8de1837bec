// The radar's view: the root objects of a shown kind around the centre object, in
// its heading's frame and scaled by the range; nothing without a centre.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/scene_components.h"
#include "engine/widgets/radar_view.h"
#include "tests/engine/engine_test_support.h"

namespace {

struct RadarViewTest : ::testing::Test {
    eng::World world{tbtest::services()};
    eng::RadarKinds kinds;
    eng::RadarDisplay* radar = nullptr;
    eng::RadarView view;
    const eng::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};

    void SetUp() override {
        tbtest::quiet(world);
        kinds.setCentreTag("Me");
        kinds.add("Prey", red);
        kinds.add("Foe", blue);
        radar = world.createObject("Radar")->addComponent<eng::RadarDisplay>();
        radar->range = 10.0f;
    }
    eng::GameObject* at(const char* tag, glm::vec3 position, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = world.createObject(tag, parent);
        o->setTag(tag);
        o->setPosition(position);
        return o;
    }
};

TEST_F(RadarViewTest, ShowsKindsAroundTheCentreTurnedWithItsHeading) {
    eng::GameObject* me = at("Me", {5, 0, 5});
    me->setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +X
    at("Prey", {10, 3, 5});                                                    // 5 ahead, height ignored
    at("Foe", {5, 0, 10});   // 5 to the left (the world is left-handed)
    at("Prey", {30, 0, 5});  // out of range
    at("Rock", {6, 0, 5});   // a kind not shown
    eng::GameObject* hidden = at("Prey", {6, 0, 5});
    hidden->setActive(false);
    at("Prey", {6, 0, 5}, at("Group", {0, 0, 0}));  // a child: only roots show

    radarView(world, *radar, kinds, view);
    ASSERT_TRUE(view.centred);
    ASSERT_EQ(view.blips.size(), 2u);
    EXPECT_NEAR(view.blips[0].at.x, 0.0f, 1e-5f);
    EXPECT_NEAR(view.blips[0].at.y, 0.5f, 1e-5f);
    EXPECT_EQ(view.blips[0].color.r, red.r);
    EXPECT_NEAR(view.blips[1].at.x, -0.5f, 1e-5f);
    EXPECT_NEAR(view.blips[1].at.y, 0.0f, 1e-5f);
    EXPECT_EQ(view.blips[1].color.b, blue.b);

    // A new frame's view replaces the last.
    kinds.add("Prey", blue);
    radarView(world, *radar, kinds, view);
    ASSERT_EQ(view.blips.size(), 2u);
    EXPECT_EQ(view.blips[0].color.b, blue.b);
}

TEST_F(RadarViewTest, ShowsNothingWithoutAnActiveCentre) {
    at("Prey", {1, 0, 0});
    at("Me", {0, 0, 0})->setActive(false);
    view.blips.push_back({});
    radarView(world, *radar, kinds, view);
    EXPECT_FALSE(view.centred);
    EXPECT_TRUE(view.blips.empty());
}

}  // namespace
