// Models as one mesh: a join holds the model's lit, opaque parts painted as they are
// drawn one by one, faces outwards even where a part is mirrored, gets coarser band by
// band, leaves out what the renderer must still draw by parts, and its vertices swing
// as their parts move.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/matrix.hpp>

#include "engine/render/mesh.h"
#include "engine/render/model_join.h"
#include "engine/render/model_library.h"
#include "engine/render/model_motion.h"
#include "engine/render/model_parts.h"

namespace {

using namespace eng::parts;
using eng::Detail;
using eng::MeshKind;

// A fish of sorts: a body in the Renderer's colour, a fixed-colour belly, a tail fin
// mirrored by its size, a tiny eye and a glowing bubble.
const eng::Model& minnow(eng::ModelLibrary& lib) {
    lib.add("minnow", [](eng::Model& m) {
        add(m, {shaded(part(MeshKind::Sphere, {0, 0, 0}, {0.6f, 0.8f, 2.0f}), 0.8f),
                fixed(part(MeshKind::Sphere, {0, -0.15f, 0}, {0.5f, 0.5f, 1.6f}), {0.9f, 0.9f, 0.8f}),
                role(part(MeshKind::Fin, {0, 0, -1.2f}, {-1.0f, 0.8f, 0.6f}), eng::PartRole::Tail,
                     {0, 0, -0.9f}),
                fixed(part(MeshKind::Sphere, {0.25f, 0.15f, 0.7f}, V(0.1f)), {0, 0, 0}),
                glow(part(MeshKind::Sphere, {0, 1.5f, 1.0f}, V(0.3f)), {1, 1, 1}, 0.5f)});
    });
    return lib.find("minnow");
}

// A part for every role, apart from each other, each about its own pivot and at its own
// phase (past a turn, and below nothing, as the shader keeps phases within one).
const eng::Model& critter(eng::ModelLibrary& lib) {
    using eng::PartRole;
    lib.add("critter", [](eng::Model& m) {
        add(m, {part(MeshKind::Sphere, {0, 0, 0}, {1.0f, 1.0f, 2.0f}),
                role(part(MeshKind::Fin, {0, 0, -2.0f}, {-1.0f, 0.8f, 0.8f}), PartRole::Tail, {0, 0, -1.5f},
                     0.4f),
                role(part(MeshKind::Cone, {0, 2.0f, -2.0f}, {0.5f, 0.5f, 1.0f}), PartRole::Flukes,
                     {0, 2.0f, -1.4f}, 7.5f),
                role(part(MeshKind::Box, {0, -1.5f, 1.5f}, {0.6f, 0.3f, 1.0f}), PartRole::Jaw,
                     {0, -1.3f, 1.0f}, 1.0f),
                role(part(MeshKind::Capsule, {2.0f, 0, 0}, {0.4f, 1.5f, 0.4f}, {0, 0, 30}), PartRole::Limb,
                     {2.0f, 0.7f, 0}, -2.0f),
                role(part(MeshKind::Cylinder, {-2.0f, 1.0f, 0}, {0.3f, 2.0f, 0.3f}), PartRole::Weed,
                     {-2.0f, 0, 0}, 3.0f)});
    });
    return lib.find("critter");
}

size_t triangles(const eng::Mesh& m) { return m.indices.size() / 3; }

// The part of `model` that `v` of a join belongs to: one that joins, moves as the
// vertex's marks say and holds the vertex in its mesh's box. Null if none does.
const eng::ModelPart* partOf(const eng::Model& model, const eng::Vertex& v) {
    const float role = std::floor(v.swing.w / 8.0f);
    const float phase = v.swing.w - 8.0f * role;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const eng::ModelPart& p = model.parts[i];
        if (!eng::joinsPart(p) || static_cast<float>(p.role) != role) continue;
        if (p.role != eng::PartRole::Still) {
            const float turns = (p.phase - phase) / glm::two_pi<float>();
            if (glm::length(p.pivot - glm::vec3(v.swing)) > 1e-5f ||
                std::abs(turns - std::round(turns)) > 1e-5f)
                continue;
        }
        const glm::vec3 own(glm::inverse(model.partPlaces[i]) * glm::vec4(v.position, 1.0f));
        const eng::MeshBox& box = eng::meshBox(p.mesh);
        if (glm::all(glm::lessThanEqual(glm::abs(own - box.centre), box.half + 1e-3f))) return &p;
    }
    return nullptr;
}

TEST(ModelJoin, PaintsEachVertexAsItsPartIsDrawnAndLeavesOutGlowingParts) {
    eng::ModelLibrary lib;
    const eng::Model& m = minnow(lib);
    ASSERT_TRUE(m.joined);
    const eng::Mesh join = eng::joinModel(m, 0);
    int body = 0, belly = 0, black = 0;
    for (const eng::Vertex& v : join.vertices) {
        if (v.paint == glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)) ++body;
        if (v.paint == glm::vec4(0.9f, 0.9f, 0.8f, 0.0f)) ++belly;
        if (v.paint == glm::vec4(0.0f, 0.0f, 0.0f, 0.0f)) ++black;
        // The bubble floats at y 1.35 and above, out of every other part's reach.
        EXPECT_LT(v.position.y, 1.2f) << "a glowing part was joined";
    }
    EXPECT_GT(body, 0);
    EXPECT_GT(belly, 0);
    EXPECT_GT(black, 0) << "the eye is kept in the nearest band";
    EXPECT_FALSE(eng::joinsPart(m.parts[4]));
}

TEST(ModelJoin, EveryBandIsCoarserAndFacesOutwardsWithMirroredParts) {
    eng::ModelLibrary lib;
    const eng::Model& m = minnow(lib);
    ASSERT_TRUE(m.joined);
    std::vector<eng::Mesh> joins;
    for (size_t band = 0; band < eng::kJoinBands; ++band) joins.push_back(eng::joinModel(m, band));
    size_t previous = SIZE_MAX;
    for (size_t band = 0; band < eng::kJoinBands; ++band) {
        SCOPED_TRACE(testing::Message() << "band " << band);
        const eng::Mesh& join = joins[band];
        ASSERT_FALSE(join.indices.empty());
        EXPECT_TRUE(join.closed);
        EXPECT_LE(triangles(join), previous);
        previous = triangles(join);
        for (size_t t = 0; t + 2 < join.indices.size(); t += 3) {
            const eng::Vertex &a = join.vertices[join.indices[t]], &b = join.vertices[join.indices[t + 1]],
                              &c = join.vertices[join.indices[t + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
            ASSERT_NEAR(glm::length(a.normal), 1.0f, 1e-3f);
        }
    }
    EXPECT_LT(triangles(joins.back()), triangles(joins.front()) / 10);
    // The eye is under a pixel at the bottom of the band before the last: out.
    for (const eng::Vertex& v : joins[eng::kJoinBands - 2].vertices)
        EXPECT_NE(v.paint, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_LE(triangles(joins.back()), 12u) << "a far fish is a few triangles";
}

TEST(ModelJoin, ModelsWithFewerThanTwoLitPartsHaveNone) {
    eng::ModelLibrary lib;
    lib.add("sparks", [](eng::Model& m) {
        add(m, {glow(part(MeshKind::Sphere, {0, 0, 0}, V(1)), {1, 1, 0}, 0.5f),
                glow(part(MeshKind::Sphere, {1, 0, 0}, V(1)), {1, 1, 0}, 0.5f)});
    });
    for (const char* name : {"sphere", "water_surface", "sparks"}) {
        EXPECT_FALSE(lib.find(name).joined) << name;
        for (size_t band = 0; band < eng::kJoinBands; ++band)
            EXPECT_TRUE(eng::joinModel(lib.find(name), band).indices.empty()) << name << " band " << band;
    }
    EXPECT_EQ(lib.find("sparks").index, 4);
    EXPECT_EQ(eng::joinModel(lib.find("sphere"), 0).indices.size(), 0u);
}

// Swung by the instance's motion, every vertex of a join lands where its part's own
// matrix puts it, normal included: for each role, in every kind of motion, in the
// game's models and in a model with every role apart.
TEST(ModelJoin, JoinedVerticesSwingAsTheirPartsMove) {
    eng::ModelLibrary lib;
    const eng::Model& own = critter(lib);
    const struct {
        eng::MotionKind kind;
        float phase, beat, progress;
    } motions[] = {{eng::MotionKind::Swim, 1.3f, 0.32f, 0.0f},
                   {eng::MotionKind::Attack, 9.0f, 0.4f, 0.35f},
                   {eng::MotionKind::Idle, -4.0f, 0.12f, 0.0f},
                   {eng::MotionKind::Die, 0.0f, 0.0f, 1.0f}};
    std::vector<const eng::Model*> models{&own};
    for (const char* name :
         {"player_shark_attack", "dolphin", "scuba_diver", "fish_school", "weed", "jetski_rider"}) {
        ASSERT_TRUE(eng::isKnownModel(name)) << name;
        models.push_back(&eng::modelFor(name));
    }
    for (const eng::Model* model : models) {
        ASSERT_TRUE(model->joined) << model->name;
        const eng::Mesh nearest = eng::joinModel(*model, 0);
        std::vector<bool> seen(model->parts.size(), false);
        for (const auto& c : motions) {
            eng::MotionState motion;
            motion.kind = c.kind;
            motion.phase = c.phase;
            motion.beat = c.beat;
            motion.progress = c.progress;
            const glm::vec4 swing = eng::swingOf(motion);
            for (const eng::Vertex& v : nearest.vertices) {
                const eng::ModelPart* p = partOf(*model, v);
                ASSERT_NE(p, nullptr) << model->name << ": a vertex at " << v.position.x << " "
                                      << v.position.y << " " << v.position.z << " belongs to no part";
                seen[static_cast<size_t>(p - model->parts.data())] = true;
                const size_t at = static_cast<size_t>(p - model->parts.data());
                const glm::mat4 moved =
                    eng::partMatrix(*p, model->partPlaces[at], motion) * glm::inverse(model->partPlaces[at]);
                glm::vec3 position, normal;
                eng::swingVertex(v, swing, position, normal);
                const glm::vec3 want(moved * glm::vec4(v.position, 1.0f));
                ASSERT_LT(glm::length(position - want), 1e-4f * (1.0f + model->radius))
                    << model->name << ", part role " << static_cast<int>(p->role) << ", motion "
                    << static_cast<int>(c.kind);
                ASSERT_LT(glm::length(normal - glm::mat3(moved) * v.normal), 1e-4f) << model->name;
            }
        }
        if (model != &own) continue;
        for (size_t i = 0; i < model->parts.size(); ++i) EXPECT_TRUE(seen[i]) << "part " << i;
    }
}

TEST(ModelJoin, BandsBySizeOnScreen) {
    const struct {
        float pixels;
        size_t band;
    } cases[] = {{1000.0f, 0}, {160.0f, 0}, {159.9f, 1}, {80.0f, 1}, {79.9f, 2}, {40.0f, 2},
                 {39.9f, 3},   {20.0f, 3},  {19.9f, 4},  {10.0f, 4}, {9.9f, 5},  {0.0f, 5}};
    for (const auto& c : cases) EXPECT_EQ(eng::joinBand(c.pixels), c.band) << c.pixels << " pixels";
}

}  // namespace
