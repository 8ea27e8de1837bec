#include "engine/render/model_join.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/render/model_motion.h"

namespace eng {

namespace {

std::atomic<bool> drawJoins{true};

// A part under this many pixels in radius at the bottom of a band is left out of it.
constexpr float kLeastPixels = 0.75f;
// In the last band, parts smaller than this share of the largest are left out.
constexpr float kLastShare = 0.8f;
// Vertex::swing's w: the role times this, plus the part's phase in [0, 2 pi).
constexpr float kRoleStep = 8.0f;

// Half the diagonal of the part's mesh box as the part's matrix sizes it.
float partSize(const glm::mat4& place, MeshKind mesh) {
    const MeshBox& box = meshBox(mesh);
    return glm::length(glm::vec3(glm::length(glm::vec3(place[0])) * box.half.x,
                                 glm::length(glm::vec3(place[1])) * box.half.y,
                                 glm::length(glm::vec3(place[2])) * box.half.z));
}

// The detail of a joined part `pixels` in radius: a step coarser than a part drawn on
// its own, as a join is drawn thousands of times over in a crowd.
Detail detailAt(float pixels) {
    return pixels >= 32.0f   ? Detail::Full
           : pixels >= 12.0f ? Detail::Half
           : pixels >= 6.0f  ? Detail::Small
           : pixels >= 1.5f  ? Detail::Quarter
                             : Detail::Least;
}

// The part's role and phase as Vertex::swing keeps them, the pivot a still part has
// none of (so that the shader's sum leaves it exactly where it is).
glm::vec4 swingData(const ModelPart& p) {
    if (p.role == PartRole::Still) return glm::vec4(0.0f);
    const float phase = p.phase - glm::two_pi<float>() * std::floor(p.phase / glm::two_pi<float>());
    return {p.pivot, kRoleStep * static_cast<float>(p.role) + std::min(phase, 6.2831f)};
}

void append(Mesh& out, const Mesh& mesh, const glm::mat4& place, glm::vec4 paint, glm::vec4 swing,
            bool reversed) {
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(place)));
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (const Vertex& v : mesh.vertices) {
        Vertex w;
        w.position = glm::vec3(place * glm::vec4(v.position, 1.0f));
        w.normal = glm::normalize(normals * v.normal);
        w.paint = paint;
        w.swing = swing;
        out.vertices.push_back(w);
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = base + mesh.indices[t], b = base + mesh.indices[t + 1],
                       c = base + mesh.indices[t + 2];
        if (reversed)
            out.indices.insert(out.indices.end(), {a, c, b});
        else
            out.indices.insert(out.indices.end(), {a, b, c});
    }
}

glm::mat3 turnX(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {1, 0, 0, 0, c, s, 0, -s, c};
}
glm::mat3 turnY(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {c, 0, -s, 0, 1, 0, s, 0, c};
}
glm::mat3 turnZ(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}

}  // namespace

void setJoinsDrawn(bool drawn) { drawJoins = drawn; }
bool joinsDrawn() { return drawJoins; }

bool joinsPart(const ModelPart& part) {
    return part.material == Material::Lit && part.alpha >= 1.0f && !isSeabed(part.mesh) &&
           part.mesh != MeshKind::Water;
}

size_t joinBand(float radiusPixels) {
    size_t b = 0;
    while (b + 1 < kJoinBands && radiusPixels < kBandBottom[b]) ++b;
    return b;
}

namespace {

// Calls `take(part, place, detail)` for each part the join of `model` for `band` holds,
// at the detail it is joined at; nothing for a model with fewer than two parts to join.
template <class Take>
void joinedParts(const Model& model, size_t band, std::vector<glm::mat4>& places, Take take) {
    if (band >= kJoinBands) return;
    places.clear();
    float largest = 0.0f;
    for (const ModelPart& p : model.parts) {
        places.push_back(partPlace(p));
        if (joinsPart(p)) largest = std::max(largest, partSize(places.back(), p.mesh));
    }
    if (std::count_if(model.parts.begin(), model.parts.end(), joinsPart) < 2 || largest <= 0.0f) return;
    const bool last = band + 1 == kJoinBands;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& p = model.parts[i];
        if (!joinsPart(p)) continue;
        const float size = partSize(places[i], p.mesh);
        const float pixels = size / model.radius * kBandBottom[band];
        if (last ? size < kLastShare * largest : pixels < kLeastPixels) continue;
        // A fin keeps its edges (at the least detail it is two bare faces, lit darker).
        const Detail detail = p.mesh == MeshKind::Fin ? std::min(detailAt(pixels), Detail::Quarter)
                              : last                  ? Detail::Least
                                                      : detailAt(pixels);
        take(p, places[i], detail);
    }
}

}  // namespace

bool joinable(const Model& model) {
    std::vector<glm::mat4> places;
    for (size_t band = 0; band < kJoinBands; ++band) {
        bool any = false;
        // Every mesh at every detail has triangles.
        joinedParts(model, band, places, [&any](const ModelPart&, const glm::mat4&, Detail) { any = true; });
        if (!any) return false;
    }
    return true;
}

Mesh joinModel(const Model& model, size_t band) { return joinModel(model, band, nullptr); }

Mesh joinModel(const Model& model, size_t band, const MeshSet* meshes) {
    Mesh out;
    std::vector<glm::mat4> places;
    joinedParts(model, band, places, [&](const ModelPart& p, const glm::mat4& place, Detail detail) {
        const glm::vec4 paint(p.color, p.paint == Paint::Body ? 1.0f : 0.0f);
        // A mirroring place turns the winding round.
        append(out, meshes ? meshes->get(p.mesh, detail) : sharedMesh(p.mesh, detail), place, paint,
               swingData(p), glm::determinant(glm::mat3(place)) < 0.0f);
    });
    if (out.indices.empty()) return out;
    out.closed = true;
    if (!out.vertices.empty()) {
        out.boundsMin = out.boundsMax = out.vertices[0].position;
        for (const Vertex& v : out.vertices) {
            out.boundsMin = glm::min(out.boundsMin, v.position);
            out.boundsMax = glm::max(out.boundsMax, v.position);
        }
    }
    return out;
}

glm::vec4 swingOf(const MotionState& m) {
    const float open = m.kind == MotionKind::Attack ? std::sin(glm::pi<float>() * m.progress) : 0.0f;
    return {m.phase, m.beat, 0.6f * open, 0.0f};
}

void swingVertex(const Vertex& v, glm::vec4 swing, glm::vec3& position, glm::vec3& normal) {
    const float role = std::floor(v.swing.w / kRoleStep);
    const float phase = v.swing.w - kRoleStep * role;
    const float wave = swing.y * std::sin(swing.x + phase);
    const auto is = [role](PartRole r) { return role == static_cast<float>(r) ? 1.0f : 0.0f; };
    const float aboutX = (is(PartRole::Flukes) + 1.2f * is(PartRole::Limb)) * wave +
                         is(PartRole::Jaw) * swing.z +
                         is(PartRole::Weed) * 0.1f * std::cos(0.4f * swing.x + phase);
    const float aboutY = is(PartRole::Tail) * wave;
    const float aboutZ = is(PartRole::Weed) * 0.15f * std::sin(0.5f * swing.x + phase);
    const glm::mat3 turn = turnZ(aboutZ) * turnY(aboutY) * turnX(aboutX);
    const glm::vec3 pivot(v.swing);
    position = pivot + turn * (v.position - pivot);
    normal = turn * v.normal;
}

}  // namespace eng
