// The generated models: every shared model name exists, and each model's bounding
// sphere holds all of its parts (culling with a too-small sphere makes models pop
// out at the screen's edges).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/model_motion.h"

namespace {

const char* const kSharedNames[] = {"player_shark",
                                    "player_shark_attack",
                                    "player_shark_capture",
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

TEST(ModelLibrary, EverySharedNameIsAGeneratedModelThatFitsItsBounds) {
    std::vector<eng::Mesh> meshes;
    for (int k = 0; k < static_cast<int>(eng::MeshKind::Count); ++k)
        meshes.push_back(eng::buildMesh(eng::MeshKind(k)));
    for (const char* name : kSharedNames) {
        ASSERT_TRUE(eng::isKnownModel(name)) << name;
        const eng::Model& m = eng::modelFor(name);
        EXPECT_EQ(m.name, name);
        ASSERT_FALSE(m.parts.empty()) << name;
        // At rest, mid tail beat and with the jaw wide open.
        eng::MotionState still, beating, biting;
        beating.kind = eng::MotionKind::Swim;
        beating.phase = 1.5708f;
        beating.beat = 0.4f;
        biting.kind = eng::MotionKind::Attack;
        biting.progress = 0.5f;
        float farthest = 0.0f;
        for (const eng::MotionState& motion : {still, beating, biting})
            for (const eng::ModelPart& p : m.parts) {
                const eng::Mesh& mesh = meshes[static_cast<size_t>(p.mesh)];
                ASSERT_FALSE(mesh.indices.empty()) << name;
                const glm::mat4 t = eng::partMatrix(p, motion);
                for (const eng::Vertex& v : mesh.vertices)
                    farthest = std::max(farthest, glm::length(glm::vec3(t * glm::vec4(v.position, 1.0f))));
            }
        EXPECT_LE(farthest, m.radius) << name << " has a part outside its bounding sphere";
    }
    EXPECT_EQ(eng::modelNames().size(), std::size(kSharedNames));
}

TEST(ModelLibrary, LooksDifferWhereTheGameSwapsThem) {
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

TEST(ModelLibrary, UnknownNamesDrawAsTheBox) {
    EXPECT_FALSE(eng::isKnownModel("submarine"));
    EXPECT_EQ(eng::modelFor("submarine").name, "box");
    EXPECT_EQ(eng::modelFor("").name, "box");
}

TEST(Meshes, TrianglesIndexTheirOwnVerticesAndNormalsAreUnit) {
    for (int k = 0; k < static_cast<int>(eng::MeshKind::Count); ++k) {
        const eng::Mesh m = eng::buildMesh(eng::MeshKind(k));
        ASSERT_EQ(m.indices.size() % 3, 0u) << k;
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << k;
        for (const eng::Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << k;
    }
}

}  // namespace
