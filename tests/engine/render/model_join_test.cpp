// Far models as one mesh: a join holds the model's lit, opaque parts painted as they
// are drawn one by one, faces outwards even where a part is mirrored, gets coarser
// band by band, and leaves out what the renderer must still draw by parts.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/mesh.h"
#include "engine/render/model_join.h"
#include "engine/render/model_library.h"
#include "engine/render/model_parts.h"

namespace {

using namespace eng::parts;
using eng::Detail;
using eng::MeshKind;

constexpr Detail kBands[] = {Detail::Half, Detail::Small, Detail::Quarter, Detail::Least};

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

size_t triangles(const eng::Mesh& m) { return m.indices.size() / 3; }

TEST(ModelJoin, PaintsEachVertexAsItsPartIsDrawnAndLeavesOutGlowingParts) {
    eng::ModelLibrary lib;
    const eng::Model& m = minnow(lib);
    ASSERT_EQ(m.joins.size(), eng::kJoinBands);
    const eng::Mesh& join = m.joins[eng::joinIndex(Detail::Half)];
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
    ASSERT_EQ(m.joins.size(), eng::kJoinBands);
    size_t previous = SIZE_MAX;
    for (const Detail band : kBands) {
        SCOPED_TRACE(testing::Message() << "band " << static_cast<int>(band));
        const eng::Mesh& join = m.joins[eng::joinIndex(band)];
        ASSERT_FALSE(join.indices.empty());
        EXPECT_TRUE(join.closed);
        EXPECT_LT(triangles(join), previous);
        previous = triangles(join);
        for (size_t t = 0; t + 2 < join.indices.size(); t += 3) {
            const eng::Vertex &a = join.vertices[join.indices[t]], &b = join.vertices[join.indices[t + 1]],
                              &c = join.vertices[join.indices[t + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
            ASSERT_NEAR(glm::length(a.normal), 1.0f, 1e-3f);
        }
    }
    // The eye is an eighth of the body: out from the second band on.
    for (const eng::Vertex& v : m.joins[eng::joinIndex(Detail::Small)].vertices)
        EXPECT_NE(v.paint, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_LE(triangles(m.joins[eng::joinIndex(Detail::Least)]), 12u) << "a far fish is a few triangles";
}

TEST(ModelJoin, ModelsWithFewerThanTwoLitPartsHaveNone) {
    eng::ModelLibrary lib;
    lib.add("sparks", [](eng::Model& m) {
        add(m, {glow(part(MeshKind::Sphere, {0, 0, 0}, V(1)), {1, 1, 0}, 0.5f),
                glow(part(MeshKind::Sphere, {1, 0, 0}, V(1)), {1, 1, 0}, 0.5f)});
    });
    EXPECT_TRUE(lib.find("sphere").joins.empty());
    EXPECT_TRUE(lib.find("water_surface").joins.empty());
    EXPECT_TRUE(lib.find("sparks").joins.empty());
    EXPECT_EQ(lib.find("sparks").index, 4);
    EXPECT_EQ(eng::joinModel(lib.find("sphere"), Detail::Full).indices.size(), 0u);
}

TEST(ModelJoin, BandsBySizeOnScreen) {
    const struct {
        float pixels;
        Detail band;
    } cases[] = {{100.0f, Detail::Full},  {24.0f, Detail::Full},   {23.9f, Detail::Half},
                 {12.0f, Detail::Half},   {11.9f, Detail::Small},  {6.0f, Detail::Small},
                 {5.9f, Detail::Quarter}, {3.0f, Detail::Quarter}, {2.9f, Detail::Least},
                 {0.0f, Detail::Least}};
    for (const auto& c : cases) EXPECT_EQ(eng::joinBand(c.pixels), c.band) << c.pixels << " pixels";
}

}  // namespace
