// The game's models: every model name the scenes use is made and fits its bounds,
// the looks the game swaps in play differ, and the player's jaws are drawn where they bite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/model_join.h"
#include "engine/render/model_motion.h"
#include "tests/engine/render/model_reach.h"

namespace {

const char* const kSharedNames[] = {"player_shark",
                                    "player_shark_attack",
                                    "player_shark_capture",
                                    "menu_shark",
                                    "rival_shark",
                                    "rival_shark_s1",
                                    "rival_shark_s2",
                                    "rival_shark_s3",
                                    "rival_shark_s4",
                                    "scuba_diver",
                                    "tube_rider",
                                    "jetski_rider",
                                    "boat",
                                    "boat_half",
                                    "boat_man",
                                    "hunter_boat",
                                    "fish",
                                    "fish_school",
                                    "dolphin",
                                    "beam_cone",
                                    "rock",
                                    "weed",
                                    "seabed",
                                    "water_surface",
                                    "splash",
                                    "bubbles",
                                    "gun_flash",
                                    "box",
                                    "sphere",
                                    "capsule"};

TEST(GameModels, EverySharedNameIsAGeneratedModelThatFitsItsBounds) {
    for (const char* name : kSharedNames) {
        ASSERT_TRUE(eng::isKnownModel(name)) << name;
        const eng::Model& m = eng::modelFor(name);
        EXPECT_EQ(m.name, name);
        ASSERT_FALSE(m.parts.empty()) << name;
        for (const eng::ModelPart& p : m.parts) ASSERT_FALSE(eng::sharedMesh(p.mesh).indices.empty()) << name;
        // At rest, mid tail beat and with the jaw wide open.
        EXPECT_LE(tbtest::farthestReach(m), m.radius) << name << " has a part outside its bounding sphere";
        // Marked joined exactly when every band has a mesh to draw.
        size_t bandsWithMesh = 0;
        for (size_t band = 0; band < eng::kJoinBands; ++band)
            bandsWithMesh += eng::joinModel(m, band).indices.empty() ? 0 : 1;
        if (m.joined)
            EXPECT_EQ(bandsWithMesh, eng::kJoinBands) << name;
        else
            EXPECT_LT(bandsWithMesh, eng::kJoinBands) << name;
    }
    EXPECT_EQ(eng::modelNames().size(), std::size(kSharedNames));
}

TEST(GameModels, LooksDifferWhereTheGameSwapsThem) {
    // The attack, capture and wounded looks replace one another in play: each must be
    // told apart at a glance, so none may be the same parts as its neighbour.
    const char* const chains[][2] = {
        {"player_shark", "player_shark_attack"}, {"player_shark_attack", "player_shark_capture"},
        {"rival_shark", "rival_shark_s1"},       {"rival_shark_s1", "rival_shark_s2"},
        {"rival_shark_s2", "rival_shark_s3"},    {"rival_shark_s3", "rival_shark_s4"}};
    for (const auto& c : chains)
        EXPECT_NE(eng::modelFor(c[0]).parts.size(), eng::modelFor(c[1]).parts.size())
            << c[0] << " / " << c[1];
}

// The player shark eats what touches the volume of its jaws, a sphere of 0.6 at the
// shark's origin (scenes/prefabs/player_shark.json, "Jaws"); a diver's own volume is
// 1.5. Every look of the player must draw its snout over that reach, so that a diver
// touching the drawn snout is eaten, and none may draw it behind the origin.
TEST(GameModels, ThePlayersSnoutIsDrawnWhereItsJawsReach) {
    constexpr float kDiverReach = 0.6f + 1.5f;
    for (const char* name : {"player_shark", "player_shark_attack", "player_shark_capture"}) {
        float front = -1e9f;
        for (const eng::ModelPart& p : eng::modelFor(name).parts)
            front = std::max(front, p.offset.z + 0.5f * p.size.z);
        EXPECT_GT(front, 0.0f) << name;
        EXPECT_LT(front, kDiverReach) << name << ": a diver at the snout would be out of reach";
    }
}

}  // namespace
