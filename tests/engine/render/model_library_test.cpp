// The model library and the meshes: a library builds what it is given, with a
// bounding sphere that holds every part (culling with a too-small sphere makes
// models pop out at the screen's edges); the meshes are sound at every detail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/model_library.h"
#include "engine/render/model_motion.h"
#include "engine/render/model_parts.h"
#include "tests/engine/render/model_reach.h"

namespace {

using tbtest::farthestReach;

TEST(ModelLibrary, KnowsTheEnginesShapesAndDrawsUnknownNamesAsTheBox) {
    eng::ModelLibrary lib;
    for (const char* name : {"box", "sphere", "capsule", "water_surface"}) {
        EXPECT_TRUE(lib.knows(name)) << name;
        EXPECT_EQ(lib.find(name).name, name);
        EXPECT_FALSE(lib.find(name).parts.empty()) << name;
        EXPECT_LE(farthestReach(lib.find(name)), lib.find(name).radius) << name;
    }
    EXPECT_FALSE(lib.knows("submarine"));
    EXPECT_EQ(lib.find("submarine").name, "box");
    EXPECT_EQ(lib.find("").name, "box");
}

TEST(ModelLibrary, BuildsAddedModelsWithRoomForTheirMotion) {
    using namespace eng::parts;
    eng::ModelLibrary lib;
    // A tail far behind the origin, swaying about a pivot: the radius must hold it at full sway.
    lib.add("tadpole", [](eng::Model& m) {
        add(m, {part(eng::MeshKind::Sphere, {0, 0, 0}, V(1.0f)),
                role(part(eng::MeshKind::Cone, {0, 0, -3.0f}, {0.3f, 0.3f, 2.0f}), eng::PartRole::Tail,
                     {0, 0, -1.0f})});
    });
    lib.add("pebble", [](eng::Model& m) { add(m, {part(eng::MeshKind::Rock, {0, 0, 0}, V(0.2f))}); });
    // A second add of a name replaces its builder and keeps its place.
    lib.add("tadpole", [](eng::Model& m) {
        add(m, {role(part(eng::MeshKind::Cone, {0, 0, -3.0f}, {0.3f, 0.3f, 2.0f}), eng::PartRole::Tail,
                     {0, 0, -1.0f})});
    });
    const std::vector<std::string> names = lib.names();
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[4], "tadpole");
    EXPECT_EQ(names[5], "pebble");
    const eng::Model& tadpole = lib.find("tadpole");
    EXPECT_EQ(tadpole.name, "tadpole");
    ASSERT_EQ(tadpole.parts.size(), 1u);
    EXPECT_LE(farthestReach(tadpole), tadpole.radius);
    EXPECT_LT(lib.find("pebble").radius, 0.5f);
}

TEST(ModelLibrary, RefusesModelsAddedAfterTheFirstLookup) {
    eng::ModelLibrary lib;
    lib.find("box");
    EXPECT_THROW(lib.add("late", [](eng::Model&) {}), std::logic_error);
    EXPECT_FALSE(lib.knows("late"));
}

TEST(Meshes, TrianglesIndexTheirOwnVerticesAndNormalsAreUnit) {
    for (int k = 0; k < static_cast<int>(eng::MeshKind::Count); ++k)
        for (int d = 0; d < static_cast<int>(eng::Detail::Count); ++d) {
            const eng::Mesh m = eng::buildMesh(eng::MeshKind(k), eng::Detail(d));
            // Indices are read in threes, so a remainder would leave a last triangle with corners
            // missing.
            ASSERT_EQ(m.indices.size() % 3, 0u) << k << " detail " << d;
            // An index equal to the vertex count is already one past the end, hence strictly less.
            for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << k << " detail " << d;
            for (const eng::Vertex& v : m.vertices)
                ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << k << " detail " << d;
        }
}

// Holders at once share one set, whose meshes are the ones buildMesh makes; the
// process's shared meshes are the same.
TEST(Meshes, OneSetWhileHeldWithEveryMeshAsBuilt) {
    const std::shared_ptr<const eng::MeshSet> a = eng::meshSet(), b = eng::meshSet();
    ASSERT_EQ(a, b);
    for (int k = 0; k < static_cast<int>(eng::MeshKind::Count); ++k)
        for (int d = 0; d < static_cast<int>(eng::Detail::Count); ++d) {
            const eng::Mesh built = eng::buildMesh(eng::MeshKind(k), eng::Detail(d));
            for (const eng::Mesh* m : {&a->get(eng::MeshKind(k), eng::Detail(d)),
                                       &eng::sharedMesh(eng::MeshKind(k), eng::Detail(d))}) {
                ASSERT_FALSE(m->indices.empty()) << k << " detail " << d;
                EXPECT_EQ(m->indices, built.indices) << k << " detail " << d;
                ASSERT_EQ(m->vertices.size(), built.vertices.size()) << k << " detail " << d;
                EXPECT_EQ(std::memcmp(m->vertices.data(), built.vertices.data(),
                                      built.vertices.size() * sizeof(eng::Vertex)),
                          0)
                    << k << " detail " << d;
            }
        }
}

// A renderer skips the faces of closed solids turned away from the eye, so one
// triangle wound the wrong way is a hole in the model.
TEST(Meshes, ClosedSolidsWindEveryTriangleOutwardsAtEveryDetail) {
    const eng::MeshKind solids[] = {eng::MeshKind::Box,     eng::MeshKind::Sphere, eng::MeshKind::Rock,
                                    eng::MeshKind::Capsule, eng::MeshKind::Cone,   eng::MeshKind::Cylinder,
                                    eng::MeshKind::Torus,   eng::MeshKind::Fin};
    const auto details = [](eng::MeshKind kind) {
        // A fin is its two faces alone at the least detail.
        return static_cast<int>(kind == eng::MeshKind::Fin ? eng::Detail::Least : eng::Detail::Count);
    };
    for (const eng::MeshKind kind : solids)
        for (int d = 0; d < details(kind); ++d) {
            const eng::Mesh m = eng::buildMesh(kind, eng::Detail(d));
            EXPECT_TRUE(m.closed) << static_cast<int>(kind);
            float volume = 0.0f;
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                const eng::Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                                  &c = m.vertices[m.indices[t + 2]];
                const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                volume += glm::dot(a.position, glm::cross(b.position, c.position)) / 6.0f;
                if (glm::length(face) < 1e-6f) continue;  // the poles' slivers
                EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
                    << "mesh " << static_cast<int>(kind) << " detail " << d << " triangle " << t / 3;
            }
            EXPECT_GT(volume, 0.01f) << "mesh " << static_cast<int>(kind) << " detail " << d;
        }
    EXPECT_FALSE(eng::buildMesh(eng::MeshKind::Fin, eng::Detail::Least).closed);
    EXPECT_FALSE(eng::buildMesh(eng::MeshKind::Water).closed);
}

// Triangles with two corners at one point show nothing but cost the rasteriser a set-up
// each, so the meshes leave them out; a solid must still have no hole: every edge, taken
// by where its ends are, is met by a neighbour running the other way.
TEST(Meshes, SolidsHaveNoPointTrianglesAndNoHoles) {
    using Point = std::tuple<long, long, long>;
    // Corners at one place may be separate vertices with different normals, so edges are matched
    // by position and not by index. Rounding to 1/10000 absorbs float noise: 0.5 and 0.50001 both
    // become 5000.
    const auto at = [](glm::vec3 p) {
        return Point{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    for (int k = 0; k < static_cast<int>(eng::MeshKind::Count); ++k)
        for (int d = 0; d < static_cast<int>(eng::Detail::Count); ++d) {
            // Adds the mesh and detail to every failure inside the loop body, so the messages
            // below needn't repeat them.
            SCOPED_TRACE(testing::Message() << "mesh " << k << " detail " << d);
            const eng::Mesh m = eng::buildMesh(eng::MeshKind(k), eng::Detail(d));
            std::map<std::pair<Point, Point>, int> edges;  // directed: +1, the other way round: -1
            for (size_t t = 0; t < m.indices.size(); t += 3)
                for (size_t e = 0; e < 3; ++e) {
                    // The remainder closes the triangle: e = 0, 1, 2 gives the edges 0-1, 1-2 and
                    // 2-0.
                    const glm::vec3 a = m.vertices[m.indices[t + e]].position,
                                    b = m.vertices[m.indices[t + (e + 1) % 3]].position;
                    ASSERT_GT(glm::length(a - b), 1e-5f) << "triangle " << t / 3;
                    const Point pa = at(a), pb = at(b);
                    // Both directions share one key, the smaller point first. An edge run P to Q
                    // by one triangle and Q to P by its neighbour ends at 0; an edge with no
                    // neighbour stays at 1 or -1, and two triangles running the same way give 2 or
                    // -2.
                    if (pa < pb)
                        ++edges[{pa, pb}];
                    else
                        --edges[{pb, pa}];
                }
            // Open meshes have a rim whose edges belong to one triangle, so only the check for
            // point triangles applies to them.
            if (!m.closed) continue;
            for (const auto& [edge, balance] : edges)
                ASSERT_EQ(balance, 0) << "an edge from (" << std::get<0>(edge.first) << ", "
                                      << std::get<1>(edge.first) << ", " << std::get<2>(edge.first) << ")";
        }
}

TEST(Meshes, CoarserDetailsHaveFewerFacetsOnCurvesOnly) {
    const auto triangles = [](eng::MeshKind k, eng::Detail d) {
        return eng::buildMesh(k, d).indices.size() / 3;
    };
    for (const eng::MeshKind k :
         {eng::MeshKind::Sphere, eng::MeshKind::Rock, eng::MeshKind::Torus, eng::MeshKind::Seabed}) {
        EXPECT_LT(triangles(k, eng::Detail::Half), triangles(k, eng::Detail::Full)) << static_cast<int>(k);
        EXPECT_LT(triangles(k, eng::Detail::Small), triangles(k, eng::Detail::Half)) << static_cast<int>(k);
        EXPECT_LT(triangles(k, eng::Detail::Quarter), triangles(k, eng::Detail::Small))
            << static_cast<int>(k);
        EXPECT_LT(triangles(k, eng::Detail::Least), triangles(k, eng::Detail::Quarter))
            << static_cast<int>(k);
    }
    // The least detail is a few triangles: a far fish's body, fins and head.
    for (const eng::MeshKind k : {eng::MeshKind::Sphere, eng::MeshKind::Cone, eng::MeshKind::Capsule})
        EXPECT_LE(triangles(k, eng::Detail::Least), 6u) << static_cast<int>(k);
    EXPECT_EQ(triangles(eng::MeshKind::Fin, eng::Detail::Least), 2u);
    EXPECT_EQ(triangles(eng::MeshKind::Box, eng::Detail::Quarter),
              triangles(eng::MeshKind::Box, eng::Detail::Full));
    EXPECT_LT(triangles(eng::MeshKind::Water, eng::Detail::Half),
              triangles(eng::MeshKind::Water, eng::Detail::Full));
    EXPECT_LT(triangles(eng::MeshKind::Water, eng::Detail::Least),
              triangles(eng::MeshKind::Water, eng::Detail::Half));
}

// The seabed's squares together are the whole field: they tile -0.5..0.5 without gap or
// overlap, every vertex lies on the relief, and neighbours share their border vertices
// with the same normal, so no seam shows in the light. Squares of every detail are laid
// out as a chequerboard with full ones: every inner edge is met by one running the other
// way, so no crack opens between squares of different detail.
TEST(Meshes, SeabedSquaresMakeUpTheWholeFieldWithoutSeams) {
    for (int d = 0; d < static_cast<int>(eng::Detail::Count); ++d) {
        const auto detail = static_cast<eng::Detail>(d);
        SCOPED_TRACE(testing::Message() << "detail " << d);
        float area = 0.0f;
        // Vertices by position in half cells of the full 48 x 48 grid.
        using Point = std::pair<int, int>;
        const auto pointOf = [](glm::vec3 p) {
            return Point{static_cast<int>(std::lround((p.x + 0.5f) * 96)),
                         static_cast<int>(std::lround((p.z + 0.5f) * 96))};
        };
        std::map<Point, glm::vec3> normalAt;
        std::map<std::pair<Point, Point>, int> edges;  // directed: +1, the other way round: -1
        int shared = 0;
        size_t triangles = 0;
        for (int row = 0; row < eng::kSeabedTilesPerSide; ++row)
            for (int column = 0; column < eng::kSeabedTilesPerSide; ++column) {
                const eng::MeshKind kind = eng::seabedTile(column, row);
                ASSERT_TRUE(eng::isSeabed(kind));
                const eng::Mesh m = eng::buildMesh(kind, (column + row) % 2 ? detail : eng::Detail::Full);
                EXPECT_TRUE(m.faceUp);
                triangles += m.indices.size() / 3;
                const float side = 1.0f / static_cast<float>(eng::kSeabedTilesPerSide);
                EXPECT_NEAR(m.boundsMin.x, -0.5f + side * static_cast<float>(column), 1e-5f)
                    << column << "," << row;
                EXPECT_NEAR(m.boundsMax.z, -0.5f + side * static_cast<float>(row + 1), 1e-5f)
                    << column << "," << row;
                for (size_t t = 0; t < m.indices.size(); t += 3) {
                    const glm::vec3 a = m.vertices[m.indices[t]].position,
                                    b = m.vertices[m.indices[t + 1]].position,
                                    c = m.vertices[m.indices[t + 2]].position;
                    const glm::vec3 n = glm::cross(b - a, c - a);
                    EXPECT_GT(n.y, 0.0f) << "triangles face up";
                    area += 0.5f * n.y;  // the area of its shadow on the xz plane
                    for (size_t e = 0; e < 3; ++e) {
                        const Point from = pointOf(m.vertices[m.indices[t + e]].position),
                                    to = pointOf(m.vertices[m.indices[t + (e + 1) % 3]].position);
                        if (from < to)
                            ++edges[{from, to}];
                        else
                            --edges[{to, from}];
                    }
                }
                for (const eng::Vertex& v : m.vertices) {
                    EXPECT_NEAR(v.position.y, eng::seabedHeight(v.position.x, v.position.z), 1e-6f);
                    const auto [it, added] = normalAt.emplace(pointOf(v.position), v.normal);
                    if (added) continue;
                    ++shared;
                    EXPECT_NEAR(glm::length(it->second - v.normal), 0.0f, 1e-3f)
                        << it->first.first << "," << it->first.second;
                }
            }
        EXPECT_NEAR(area, 1.0f, 1e-4f);
        EXPECT_GT(shared, 0);
        if (detail == eng::Detail::Full) {
            EXPECT_EQ(normalAt.size(), 49u * 49u);
        } else {
            EXPECT_LT(triangles, 16u * 288u) << "half the squares are coarser";
        }
        // The field's own rim is the only open edge.
        const auto onRim = [](Point p) { return p.first % 96 == 0 || p.second % 96 == 0; };
        for (const auto& [edge, balance] : edges) {
            const bool rim =
                onRim(edge.first) && onRim(edge.second) &&
                (edge.first.first == edge.second.first || edge.first.second == edge.second.second);
            if (rim) continue;
            ASSERT_EQ(balance, 0) << "a crack at (" << edge.first.first << ", " << edge.first.second
                                  << ") - (" << edge.second.first << ", " << edge.second.second << ")";
        }
    }
    EXPECT_FALSE(eng::isSeabed(eng::MeshKind::Water));
    EXPECT_FALSE(eng::isSeabed(eng::MeshKind::Beam));
}

// The water's square at every detail covers -0.5..0.5 facing up and keeps the full
// square's border vertices, so squares of different detail laid side by side meet
// without a crack (their waves are the same function of the world position).
TEST(Meshes, WaterSquaresOfAnyDetailShareTheirBorders) {
    const auto border = [](const eng::Mesh& m) {
        std::set<std::pair<int, int>> out;
        for (const eng::Vertex& v : m.vertices) {
            EXPECT_EQ(v.position.y, 0.0f);
            if (std::abs(v.position.x) > 0.4999f || std::abs(v.position.z) > 0.4999f)
                out.insert({static_cast<int>(std::lround(v.position.x * 64)),
                            static_cast<int>(std::lround(v.position.z * 64))});
        }
        return out;
    };
    const eng::Mesh full = eng::buildMesh(eng::MeshKind::Water);
    EXPECT_EQ(border(full).size(), 4u * 8u);
    for (int d = 1; d < static_cast<int>(eng::Detail::Count); ++d) {
        SCOPED_TRACE(testing::Message() << "detail " << d);
        const eng::Mesh m = eng::buildMesh(eng::MeshKind::Water, static_cast<eng::Detail>(d));
        EXPECT_EQ(border(m), border(full));
        float area = 0.0f;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                            c = m.vertices[m.indices[t + 2]].position;
            const float up = glm::cross(b - a, c - a).y;
            EXPECT_GT(up, 0.0f);
            area += 0.5f * up;
        }
        EXPECT_NEAR(area, 1.0f, 1e-5f);
    }
}

}  // namespace
