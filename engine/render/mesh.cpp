#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

namespace eng {

namespace {

constexpr float kPi = glm::pi<float>();

// Runs once the vertices are final. Vertices that no triangle uses any more still count, and an
// empty mesh keeps its default bounds of -0.5..0.5.
void finish(Mesh& m) {
    if (m.vertices.empty()) return;
    m.boundsMin = m.boundsMax = m.vertices[0].position;
    for (const Vertex& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

// The part of a surface's parameter square a grid covers: u from u0 by `width`, v from
// v0 by `height`.
struct Patch {
    float u0 = 0.0f, v0 = 0.0f, width = 1.0f, height = 1.0f;
};

// The vertex of the surface `at` at (u, v), with its normal from the surface's own slope.
template <class F>
Vertex surfacePoint(F at, float u, float v, bool flip) {
    const float e = 1e-3f;
    const glm::vec3 p = at(u, v);
    const glm::vec3 du = at(std::min(u + e, 1.0f), v) - at(std::max(u - e, 0.0f), v);
    const glm::vec3 dv = at(u, std::min(v + e, 1.0f)) - at(u, std::max(v - e, 0.0f));
    glm::vec3 n = glm::cross(dv, du);
    if (glm::length(n) < 1e-9f) n = p;  // poles: point outwards
    n = glm::length(n) < 1e-9f ? glm::vec3(0, 1, 0) : glm::normalize(n);
    return {p, flip ? -n : n};
}

// A grid of (columns + 1) x (rows + 1) vertices from `at(u, v)`, u and v 0..1 (or the
// `patch` of that square), with normals from the surface's own slope. `flip` turns the
// winding around.
template <class F>
void surface(Mesh& m, int columns, int rows, F at, bool flip = false, Patch patch = {}) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            const float u = patch.u0 + patch.width * static_cast<float>(i) / static_cast<float>(columns);
            const float v = patch.v0 + patch.height * static_cast<float>(j) / static_cast<float>(rows);
            m.vertices.push_back(surfacePoint(at, u, v, flip));
        }
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const uint32_t a = base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
            const uint32_t b = a + 1, c = a + stride, d = c + 1;
            if (flip)
                m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
            else
                m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

// A square patch of a height field (`at(u, v)` with y up) in `coarse` cells a side,
// whose border keeps all the vertices of a grid of `fine` cells (`fine` a multiple of
// `coarse`): a neighbour at any such detail shares every border vertex with it, so
// squares of different detail meet without a crack. A cell on the border is a fan about
// its centre; the others are two triangles. Every triangle faces up (+y).
template <class F>
void stitchedSurface(Mesh& m, int fine, int coarse, F at, Patch patch) {
    const int step = fine / coarse;
    // Vertices by position in half fine cells, made once each.
    const int side = 2 * fine + 1;
    std::vector<uint32_t> made(static_cast<size_t>(side * side), UINT32_MAX);
    const auto vertex = [&](int i2, int j2) {
        uint32_t& slot = made[static_cast<size_t>(j2 * side + i2)];
        if (slot == UINT32_MAX) {
            slot = static_cast<uint32_t>(m.vertices.size());
            const float u = patch.u0 + patch.width * static_cast<float>(i2) / static_cast<float>(2 * fine);
            const float v = patch.v0 + patch.height * static_cast<float>(j2) / static_cast<float>(2 * fine);
            m.vertices.push_back(surfacePoint(at, u, v, false));
        }
        return slot;
    };
    const auto triangle = [&m](uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3 ab = m.vertices[b].position - m.vertices[a].position,
                        ac = m.vertices[c].position - m.vertices[a].position;
        if (ab.z * ac.x - ab.x * ac.z < 0.0f) std::swap(b, c);  // the y of cross(ab, ac)
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    for (int cj = 0; cj < coarse; ++cj)
        for (int ci = 0; ci < coarse; ++ci) {
            const int i0 = 2 * ci * step, j0 = 2 * cj * step, i1 = i0 + 2 * step, j1 = j0 + 2 * step;
            const bool west = ci == 0, east = ci == coarse - 1, south = cj == 0, north = cj == coarse - 1;
            if (!west && !east && !south && !north) {
                const uint32_t a = vertex(i0, j0), b = vertex(i1, j0), c = vertex(i0, j1), d = vertex(i1, j1);
                triangle(a, c, b);
                triangle(b, c, d);
                continue;
            }
            // Round the cell's edge, each side in fine steps where it is on the border.
            const uint32_t centre = vertex((i0 + i1) / 2, (j0 + j1) / 2);
            const auto edge = [&](int fromI, int fromJ, int toI, int toJ, bool border) {
                const int pieces = border ? step : 1;
                for (int s = 0; s < pieces; ++s) {
                    const auto point = [&](int k) {
                        return vertex(fromI + (toI - fromI) * k / pieces, fromJ + (toJ - fromJ) * k / pieces);
                    };
                    triangle(centre, point(s), point(s + 1));
                }
            };
            edge(i0, j0, i1, j0, south);
            edge(i1, j0, i1, j1, east);
            edge(i1, j1, i0, j1, north);
            edge(i0, j1, i0, j0, west);
        }
}

// Turns every triangle of a closed solid (and its normals) to face away from its core:
// the origin, or for the torus the nearest point of its centre ring. The builders' grids
// wind some surfaces one way and some the other.
void orientOutwards(Mesh& m, bool ring) {
    // 0.35 is the ring radius in the torus builder below, so the two change together. On the Y
    // axis no ring point is nearest and the origin is used.
    const auto core = [ring](glm::vec3 p) {
        const glm::vec2 xz(p.x, p.z);
        return ring && glm::length(xz) > 1e-6f
                   ? glm::vec3(glm::normalize(xz).x, 0, glm::normalize(xz).y) * 0.35f
                   : glm::vec3(0.0f);
    };
    // A face whose normal points towards the core has two corners swapped, which reverses its
    // winding. This needs solids whose outer faces all look away from the core. Triangles
    // collapsed at a pole may end up either way, as they are dropped later.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                        c = m.vertices[m.indices[t + 2]].position;
        const glm::vec3 centre = (a + b + c) / 3.0f;
        if (glm::dot(glm::cross(b - a, c - a), centre - core(centre)) < 0.0f)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
    // Swapping indices leaves the stored normals alone, so they get the same test by themselves.
    for (Vertex& v : m.vertices)
        if (glm::dot(v.normal, v.position - core(v.position)) < 0.0f) v.normal = -v.normal;
    m.closed = true;
}

// A point of the unit sphere: u runs around Y starting from +Z, v from the pole at -Y (0) to the
// one at +Y (1). For example u 0.25, v 0.5 gives (1, 0, 0).
glm::vec3 onSphere(float u, float v) {
    const float theta = u * 2.0f * kPi, phi = v * kPi;
    return {std::sin(phi) * std::sin(theta), -std::cos(phi), std::sin(phi) * std::cos(theta)};
}

// Corners run counter-clockwise seen from the front, because the normal is (b - a) x (c - a); d
// must lie in the plane of the other three. Each call adds its own vertices, so faces that meet at
// an edge keep separate normals and shade flat.
void quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void tri(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

Mesh box() {
    Mesh m;
    const float h = 0.5f;
    quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +Z
    quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -Z
    quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +X
    quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -X
    quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +Y
    quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -Y
    return m;
}

// Drops the triangles with two corners at one point (the rows at a sphere's poles, a
// cone's apex, the centres of discs). They cover no pixel, yet a rasteriser sets up
// every triangle it is sent, and at the coarser details they are up to half of a mesh.
void dropPointTriangles(Mesh& m) {
    // Positions are compared, not indices, since a pole is stored as a whole row of vertices at
    // one place.
    const auto apart = [&m](uint32_t a, uint32_t b) {
        return glm::length(m.vertices[a].position - m.vertices[b].position) > 1e-5f;
    };
    // Compacts the index list in place: kept never passes t, so no unread triangle is overwritten.
    // The vertices stay, which keeps the remaining indices valid.
    size_t kept = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        if (!apart(a, b) || !apart(b, c) || !apart(c, a)) continue;
        m.indices[kept++] = a;
        m.indices[kept++] = b;
        m.indices[kept++] = c;
    }
    m.indices.resize(kept);
}

// A cheap, fixed lumpiness: a few sines, so every run makes the same rock.
float lump(glm::vec3 p) {
    // The amplitudes add up to 0.25, so the factor stays within 0.75..1.25 and cannot turn the
    // surface inside out. It depends on the point and not on u and v, so both ends of the grid's
    // seam get the same bump.
    return 1.0f + 0.12f * std::sin(5.1f * p.x + 1.3f) * std::sin(4.3f * p.y + 0.7f) +
           0.08f * std::sin(7.7f * p.z + 2.1f * p.x) + 0.05f * std::sin(11.0f * p.y + 3.0f * p.z);
}

}  // namespace

int gridCells(MeshKind kind, Detail detail) {
    // The seabed's squares: all 12, then a half, a third, a quarter and a sixth of them;
    // the water's: all 8, then a half and a quarter.
    constexpr int seabed[] = {12, 6, 4, 3, 2}, water[] = {8, 4, 4, 2, 2};
    const auto d = static_cast<size_t>(detail);
    return isSeabed(kind) ? seabed[d] : kind == MeshKind::Water ? water[d] : 0;
}

// The waves reach at most 0.025 + 0.02 + 0.015 = 0.06, and the trench centred on x 0.15 takes off
// up to 0.03 more. The seabed model's lift relies on that upper limit.
float seabedHeight(float x, float z) {
    // Gentle dunes, a couple of ridges and a trench; amplitude about 0.06 of the width.
    return 0.025f * std::sin(9.0f * x + 1.0f) * std::cos(7.0f * z) + 0.02f * std::sin(17.0f * x + 11.0f * z) +
           0.015f * std::cos(23.0f * z - 5.0f * x) - 0.03f * std::exp(-80.0f * (x - 0.15f) * (x - 0.15f));
}

Mesh buildMesh(MeshKind kind, Detail detail) {
    // Fewer facets for parts seen small: a half, three eighths, then a quarter of the
    // columns and rows (never fewer than `least`), and last `fewest` of them.
    const auto n = [detail](int full, int least, int fewest) {
        if (detail == Detail::Least) return fewest;
        const int cut = detail == Detail::Full    ? full
                        : detail == Detail::Half  ? full / 2
                        : detail == Detail::Small ? (full * 3 + 7) / 8
                                                  : full / 4;
        return std::max(least, cut);
    };
    Mesh m;
    if (isSeabed(kind)) {
        // One square of a 48 x 48 grid over the whole field.
        const int tile = static_cast<int>(kind) - static_cast<int>(MeshKind::Seabed);
        constexpr float side = 1.0f / static_cast<float>(kSeabedTilesPerSide);
        const Patch patch{side * static_cast<float>(tile % kSeabedTilesPerSide),
                          side * static_cast<float>(tile / kSeabedTilesPerSide), side, side};
        constexpr int cells = 48 / kSeabedTilesPerSide;
        const auto at = [](float u, float v) {
            const float x = u - 0.5f, z = v - 0.5f;
            return glm::vec3(x, seabedHeight(x, z), z);
        };
        if (gridCells(kind, detail) == cells)
            surface(m, cells, cells, at, false, patch);
        else
            stitchedSurface(m, cells, gridCells(kind, detail), at, patch);
        m.faceUp = true;
        finish(m);
        return m;
    }
    switch (kind) {
        case MeshKind::Box:
            m = box();
            break;
        case MeshKind::Sphere:
            surface(m, n(16, 4, 3), n(10, 2, 2), [](float u, float v) { return 0.5f * onSphere(u, v); });
            break;
        case MeshKind::Rock:
            surface(m, n(12, 4, 3), n(8, 2, 2), [](float u, float v) {
                const glm::vec3 s = onSphere(u, v);
                return 0.5f * s * lump(s) * glm::vec3(1.0f, 0.7f, 1.0f);
            });
            break;
        case MeshKind::Capsule:
            surface(m, n(16, 4, 3), n(12, 2, 2), [](float u, float v) {
                const glm::vec3 s = onSphere(u, v);
                const float y =
                    0.25f * s.y + (s.y > 0 ? 0.25f : -0.25f) * (std::abs(s.y) > 1e-4f ? 1.0f : 0.0f);
                return glm::vec3(0.25f * s.x, y, 0.25f * s.z);
            });
            break;
        case MeshKind::Cone:
            surface(
                m, n(14, 4, 3), n(6, 2, 1),
                [](float u, float v) {
                    const float theta = u * 2.0f * kPi;
                    const float r = 0.5f * (1.0f - v);
                    return glm::vec3(r * std::sin(theta), r * std::cos(theta), v - 0.5f);
                },
                true);
            surface(m, n(14, 4, 3), n(1, 1, 1), [](float u, float v) {
                const float theta = u * 2.0f * kPi;
                return glm::vec3(0.5f * v * std::sin(theta), 0.5f * v * std::cos(theta), -0.5f);
            });
            break;
        case MeshKind::Cylinder:
            surface(
                m, n(14, 4, 3), n(1, 1, 1),
                [](float u, float v) {
                    const float theta = u * 2.0f * kPi;
                    return glm::vec3(0.5f * std::sin(theta), v - 0.5f, 0.5f * std::cos(theta));
                },
                true);
            for (float y : {-0.5f, 0.5f})
                surface(
                    m, n(14, 4, 3), n(1, 1, 1),
                    [y](float u, float v) {
                        const float theta = u * 2.0f * kPi;
                        return glm::vec3(0.5f * v * std::sin(theta), y, 0.5f * v * std::cos(theta));
                    },
                    y > 0);
            break;
        case MeshKind::Fin: {
            const float t = 0.05f;
            const glm::vec3 a{0, 0, 0.5f}, b{0, 0, -0.5f}, c{0, 1, -0.5f};
            const glm::vec3 l{-t, 0, 0}, r{t, 0, 0};
            tri(m, a + r, b + r, c + r);
            tri(m, a + l, c + l, b + l);
            if (detail == Detail::Least) break;  // too thin on screen for its edges to show
            quad(m, a + l, a + r, c + r, c + l);
            quad(m, b + r, b + l, c + l, c + r);
            // Closed by its base, so a renderer may skip the faces turned away.
            quad(m, a + r, a + l, b + l, b + r);
            m.closed = true;
            break;
        }
        case MeshKind::Torus:
            surface(
                m, n(18, 4, 4), n(8, 4, 3),
                [](float u, float v) {
                    const float a = u * 2.0f * kPi, b = v * 2.0f * kPi;
                    const float r = 0.35f + 0.15f * std::cos(b);
                    return glm::vec3(r * std::sin(a), 0.15f * std::sin(b), r * std::cos(a));
                },
                true);
            break;
        case MeshKind::Beam:
            surface(m, n(20, 4, 3), n(1, 1, 1), [](float u, float v) {
                const float theta = u * 2.0f * kPi;
                return glm::vec3(v * std::sin(theta), v * std::cos(theta), v);
            });
            break;
        case MeshKind::Water: {
            const auto at = [](float u, float v) { return glm::vec3(u - 0.5f, 0.0f, v - 0.5f); };
            const int cells = gridCells(kind, Detail::Full);
            if (gridCells(kind, detail) == cells)
                surface(m, cells, cells, at);
            else
                stitchedSurface(m, cells, gridCells(kind, detail), at, Patch{});
            break;
        }
        case MeshKind::Seabed:  // made above
        case MeshKind::SeabedLast:
        case MeshKind::Count:
            break;
    }
    switch (kind) {
        case MeshKind::Box:
        case MeshKind::Sphere:
        case MeshKind::Rock:
        case MeshKind::Capsule:
        case MeshKind::Cone:
        case MeshKind::Cylinder:
            orientOutwards(m, false);
            break;
        case MeshKind::Torus:
            orientOutwards(m, true);
            break;
        default:
            break;
    }
    dropPointTriangles(m);
    finish(m);
    return m;
}

MeshSet::MeshSet() {
    constexpr int kDetails = static_cast<int>(Detail::Count);
    meshes_.reserve(static_cast<size_t>(MeshKind::Count) * kDetails);
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k)
        for (int d = 0; d < kDetails; ++d)
            meshes_.push_back(buildMesh(static_cast<MeshKind>(k), static_cast<Detail>(d)));
}

const Mesh& MeshSet::get(MeshKind kind, Detail detail) const {
    return meshes_[static_cast<size_t>(kind) * static_cast<size_t>(Detail::Count) +
                   static_cast<size_t>(detail)];
}

std::shared_ptr<const MeshSet> meshSet() {
    static std::mutex lock;
    static std::weak_ptr<const MeshSet> live;
    const std::lock_guard<std::mutex> hold(lock);
    if (std::shared_ptr<const MeshSet> set = live.lock()) return set;
    auto set = std::make_shared<const MeshSet>();
    live = set;
    return set;
}

const Mesh& sharedMesh(MeshKind kind, Detail detail) {
    static const std::shared_ptr<const MeshSet> kept = meshSet();
    return kept->get(kind, detail);
}

const MeshBox& meshBox(MeshKind kind) {
    static const std::vector<MeshBox> boxes = [] {
        const std::shared_ptr<const MeshSet> all = meshSet();  // read here once, not kept
        std::vector<MeshBox> out;
        for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (int d = 0; d < static_cast<int>(Detail::Count); ++d) {
                const Mesh& m = all->get(static_cast<MeshKind>(k), static_cast<Detail>(d));
                lo = glm::min(lo, m.boundsMin);
                hi = glm::max(hi, m.boundsMax);
            }
            out.push_back({(lo + hi) * 0.5f, (hi - lo) * 0.5f});
        }
        return out;
    }();
    return boxes[static_cast<size_t>(kind)];
}

}  // namespace eng
