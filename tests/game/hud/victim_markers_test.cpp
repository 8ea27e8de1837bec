// Which creatures get a marker in which level, and where it goes: over the creature in
// view, with an arrow when it swims well above or below the shark, pinned to the edge
// it lies beyond when out of view (behind the camera too), and gone once captured.
#include "game/hud/victim_markers.h"

#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/physics/collider.h"
#include "engine/render/camera_view.h"
#include "engine/widgets/radar_display.h"
#include "engine/widgets/radar_view.h"
#include "tests/engine/engine_test_support.h"

namespace {

using game::hud::Depth;
using game::hud::Edge;

TEST(VictimMarkers, WhatCountsFollowsTheLevelTable) {
    const struct {
        const char* tag;
        const char* scene;
        bool counts;
    } cases[] = {
        {"Diver", "Scene1", true},    {"Diver", "Scene2", false},        {"hunter1", "Scene4", true},
        {"hunter3", "Scene1", false}, {"Dolphin", "Scene3", true},       {"Dolphin", "Scene1", false},
        {"Jetski1", "Scene2", true},  {"TubePerson3", "Survival", true}, {"EnemyShark", "Scene5", true},
        {"Fishes", "Scene1", false},  {"Boat", "Scene4", false},         {"diver", "Scene1", false},
    };
    for (const auto& c : cases) {
        const game::levels::Level* level = game::levels::find(c.scene);
        ASSERT_NE(level, nullptr) << c.scene;
        EXPECT_EQ(game::hud::countsToward(c.tag, *level), c.counts) << c.tag << " in " << c.scene;
    }
}

struct MarkerWorld : ::testing::Test {
    eng::World world{tbtest::services()};
    eng::GameObject* shark = nullptr;
    std::vector<eng::CompRef<eng::Camera>> cameras;
    std::vector<game::hud::VictimMarker> out;
    static constexpr glm::vec2 kScreen{800, 480};
    static constexpr float kMargin = 20.0f;

    void SetUp() override {
        tbtest::quiet(world);
        eng::GameObject* cam = world.createObject("Main Camera");
        cam->setPosition({0, 0, -10});  // looking along +z
        cameras.emplace_back(cam->addComponent<eng::Camera>());
        shark = world.createObject("Player");
        shark->setTag("Shark");
    }
    eng::GameObject* creature(const char* name, const char* tag, glm::vec3 at) {
        eng::GameObject* o = world.createObject(name);
        o->setTag(tag);
        o->setPosition(at);
        return o;
    }
    const game::hud::VictimMarker* markerOf(const eng::GameObject* o) const {
        for (const auto& m : out)
            if (m.victim == o) return &m;
        return nullptr;
    }
    void place() {
        const auto victims = game::hud::countingVictims(world, *game::levels::find("Scene1"));
        const eng::CameraView view = eng::cameraView(eng::viewingCamera(cameras), {800, 480});
        game::hud::placeVictimMarkers(*shark, jaws, victims, view, kScreen, kMargin, out);
    }
    game::hud::Jaws jaws;  // none unless a test gives the shark its jaws
};

TEST_F(MarkerWorld, InViewOverTheCreatureWithItsDepth) {
    const auto* ahead = creature("ahead", "Diver", {0, 0, 10});
    const auto* below = creature("below", "Diver", {0, -6, 10});
    const auto* above = creature("above", "Jetski", {0, 5, 10});
    creature("fish", "Fishes", {0, 0, 10});  // never counts
    place();
    ASSERT_EQ(out.size(), 3u);
    const auto* m = markerOf(ahead);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->at.x, 400.0f, 0.5f);
    EXPECT_NEAR(m->at.y, 240.0f, 0.5f);
    EXPECT_EQ(m->edge, Edge::None);
    EXPECT_EQ(m->depth, Depth::Level);
    EXPECT_EQ(markerOf(below)->depth, Depth::Below);
    EXPECT_LT(markerOf(below)->at.y, 240.0f);
    EXPECT_EQ(markerOf(above)->depth, Depth::Above);
    EXPECT_EQ(markerOf(below)->edge, Edge::None);
}

TEST_F(MarkerWorld, OutOfViewPinnedToTheEdgeItLiesBeyond) {
    const auto* right = creature("right", "Diver", {60, 0, 10});
    const auto* left = creature("left", "Diver", {-60, 2, 10});
    const auto* deep = creature("deep", "Diver", {0, -60, 10});
    const auto* behind = creature("behind", "Diver", {-3, 0, -40});
    place();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(markerOf(right)->edge, Edge::Right);
    EXPECT_NEAR(markerOf(right)->at.x, kScreen.x - kMargin, 0.5f);
    EXPECT_EQ(markerOf(left)->edge, Edge::Left);
    EXPECT_NEAR(markerOf(left)->at.x, kMargin, 0.5f);
    EXPECT_EQ(markerOf(deep)->edge, Edge::Bottom);
    EXPECT_EQ(markerOf(deep)->depth, Depth::Below);
    // Behind the camera and a little to the left: on the left edge, not mirrored right.
    EXPECT_EQ(markerOf(behind)->edge, Edge::Left);
    for (const auto& m : out) {
        EXPECT_GE(m.at.x, kMargin - 0.5f);
        EXPECT_LE(m.at.x, kScreen.x - kMargin + 0.5f);
        EXPECT_GE(m.at.y, kMargin - 0.5f);
        EXPECT_LE(m.at.y, kScreen.y - kMargin + 0.5f);
    }
}

TEST_F(MarkerWorld, ACapturedCreatureAndAWorldWithoutCameraHaveNone) {
    eng::GameObject* eaten = creature("eaten", "Diver", {0, 0, 10});
    creature("other", "Diver", {2, 0, 10});
    const auto victims = game::hud::countingVictims(world, *game::levels::find("Scene1"));
    eaten->setActive(false);
    const eng::CameraView view = eng::cameraView(eng::viewingCamera(cameras), {800, 480});
    game::hud::placeVictimMarkers(*shark, jaws, victims, view, kScreen, kMargin, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].victim, eaten);

    cameras.front()->gameObject().setActive(false);
    game::hud::placeVictimMarkers(*shark, jaws, victims,
                                  eng::cameraView(eng::viewingCamera(cameras), {800, 480}), kScreen, kMargin,
                                  out);
    EXPECT_TRUE(out.empty());
}

// With the shark's jaws known, a marker says what the jaws can reach: a height that
// alone keeps the two volumes apart gets its arrow although it is small, and a creature
// a little beyond touching is close (the diver's own volume is 1.5, the jaws' 0.6, so
// they touch 2.1 apart; jaws are ahead of the shark's origin here, as the drawn mouth is).
TEST_F(MarkerWorld, WithJawsTheArrowAndTheCloseCueFollowTheirReach) {
    eng::GameObject* mouth = world.createObject("Jaws", shark);
    mouth->setLocalPosition({0, 0, 1});
    jaws = {mouth, 0.6f};
    const struct {
        glm::vec3 at;
        Depth depth;
        bool close;
        int metres;  // the gap, rounded
    } cases[] = {
        {{0, -1.0f, 3}, Depth::Level, true, 0},  // just beyond touching, ahead and a little below
        {{0, -1.6f, 1}, Depth::Below, true, 0},  // 1.6 under the jaws: 0.7 of 2.1 is 1.47
        {{0, 1.6f, 1}, Depth::Above, true, 0},
        {{0, 0, 5.5f}, Depth::Level, true, 2},    // 4.5 from the jaws: a gap of 2.4
        {{0, 0, 6.0f}, Depth::Level, false, 3},   // a gap of 2.9
        {{0, -6.0f, 1}, Depth::Below, false, 4},  // 6 under: a gap of 3.9
        {{12, 0, 20}, Depth::Level, false, 20},   // 22.47 away: a gap of 20.37
        {{0, 0, 1}, Depth::Level, true, 0},       // inside the jaws: no gap, not a negative one
    };
    for (const auto& c : cases) {
        eng::GameObject* diver = creature("diver", "Diver", c.at);
        auto* volume = diver->addComponent<eng::Collider>();
        volume->radius = 1.5f;
        volume->isTrigger = true;
        place();
        const auto* m = markerOf(diver);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->depth, c.depth) << c.at.x << " " << c.at.y << " " << c.at.z;
        EXPECT_EQ(m->close, c.close) << c.at.x << " " << c.at.y << " " << c.at.z;
        EXPECT_EQ(m->metres, c.metres) << c.at.x << " " << c.at.y << " " << c.at.z;
        const std::vector<eng::ObjectRef> one{eng::ObjectRef(diver)};
        EXPECT_EQ(game::hud::anyWithin(jaws, one, game::hud::kCloseUnits), c.close);
        diver->setActive(false);
    }
}

}  // namespace

namespace {

// The ring on a counting creature's blip must sit where the radar itself draws it,
// whichever way the shark heads, and not at all beyond the radar's range.
TEST_F(MarkerWorld, RadarSpotsAreWhereTheRadarDrawsTheBlips) {
    eng::RadarKinds kinds;
    kinds.setCentreTag("Shark");
    kinds.add("Diver", {1, 1, 0, 1});
    auto* radar = world.createObject("Radar")->addComponent<eng::RadarDisplay>();
    radar->range = 40.0f;
    shark->setPosition({3, -30, 5});
    const glm::vec3 spots[] = {{10, -30, 20}, {-20, -25, 0}, {3, -40, -30}, {40, -30, 40}};
    for (const glm::vec3& at : spots) creature("diver", "Diver", at);
    for (const float heading : {0.0f, 35.0f, -120.0f, 180.0f}) {
        shark->setEulerAngles({0, heading, 0});
        eng::RadarView view;
        eng::radarView(world, *radar, kinds, view);
        size_t blip = 0;
        for (const glm::vec3& at : spots) {
            glm::vec2 spot{0.0f};
            if (!game::hud::radarSpot(*shark, at, radar->range, spot)) {
                EXPECT_GT(glm::length(at - shark->position()), radar->range) << heading;
                continue;
            }
            ASSERT_LT(blip, view.blips.size()) << heading;
            EXPECT_NEAR(spot.x, view.blips[blip].at.x, 1e-5f) << heading;
            EXPECT_NEAR(spot.y, view.blips[blip].at.y, 1e-5f) << heading;
            ++blip;
        }
        EXPECT_EQ(blip, view.blips.size()) << heading;
    }
}

}  // namespace
