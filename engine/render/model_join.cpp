#include "engine/render/model_join.h"

#include <algorithm>
#include <atomic>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/render/model_motion.h"

namespace eng {

namespace {

std::atomic<bool> drawJoins{true};

// The top and bottom of each band, in pixels of model radius on screen.
constexpr float kBandTop[kJoinBands] = {kJoinBelowPixels, 12.0f, 6.0f, 3.0f};
constexpr float kBandBottom[kJoinBands] = {12.0f, 6.0f, 3.0f, 0.0f};
// Parts smaller than this share of the largest are left out of the band.
constexpr float kLeastShare[kJoinBands] = {0.0f, 0.125f, 0.125f, 0.6f};

// At rest: no tail beat, no open jaw, no bob.
MotionState rest() {
    MotionState m;
    m.beat = 0.0f;
    return m;
}

// Half the diagonal of the part's mesh box as the part's matrix sizes it.
float partSize(const glm::mat4& place, MeshKind mesh) {
    const MeshBox& box = meshBox(mesh);
    return glm::length(glm::vec3(glm::length(glm::vec3(place[0])) * box.half.x,
                                 glm::length(glm::vec3(place[1])) * box.half.y,
                                 glm::length(glm::vec3(place[2])) * box.half.z));
}

// The detail of a part `pixels` in radius, as the parts drawn one by one get it, and
// Least under a pixel.
Detail detailAt(float pixels) {
    return pixels >= 40.0f   ? Detail::Full
           : pixels >= 10.0f ? Detail::Half
           : pixels >= 2.5f  ? Detail::Small
           : pixels >= 1.0f  ? Detail::Quarter
                             : Detail::Least;
}

void append(Mesh& out, const Mesh& mesh, const glm::mat4& place, glm::vec4 paint, bool reversed) {
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(place)));
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (const Vertex& v : mesh.vertices) {
        Vertex w;
        w.position = glm::vec3(place * glm::vec4(v.position, 1.0f));
        w.normal = glm::normalize(normals * v.normal);
        w.paint = paint;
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

}  // namespace

void setJoinsDrawn(bool drawn) { drawJoins = drawn; }
bool joinsDrawn() { return drawJoins; }

bool joinsPart(const ModelPart& part) {
    return part.material == Material::Lit && part.alpha >= 1.0f && !isSeabed(part.mesh) &&
           part.mesh != MeshKind::Water;
}

Detail joinBand(float radiusPixels) {
    for (size_t b = kJoinBands; b-- > 0;)
        if (radiusPixels < kBandTop[b]) return static_cast<Detail>(static_cast<size_t>(Detail::Half) + b);
    return Detail::Full;
}

Mesh joinModel(const Model& model, Detail detail) {
    Mesh out;
    const size_t band = joinIndex(detail);
    if (band >= kJoinBands) return out;
    const MotionState still = rest();
    std::vector<glm::mat4> places;
    float largest = 0.0f;
    for (const ModelPart& p : model.parts) {
        places.push_back(partMatrix(p, still));
        if (joinsPart(p)) largest = std::max(largest, partSize(places.back(), p.mesh));
    }
    if (std::count_if(model.parts.begin(), model.parts.end(), joinsPart) < 2 || largest <= 0.0f) return out;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& p = model.parts[i];
        if (!joinsPart(p)) continue;
        const float size = partSize(places[i], p.mesh);
        if (size < kLeastShare[band] * largest) continue;
        const Mesh& mesh = sharedMesh(p.mesh, detailAt(size / model.radius * kBandBottom[band]));
        const glm::vec4 paint(p.color, p.paint == Paint::Body ? 1.0f : 0.0f);
        // A mirroring place turns the winding round.
        append(out, mesh, places[i], paint, glm::determinant(glm::mat3(places[i])) < 0.0f);
    }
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

}  // namespace eng
