// The model library and the engine's own models: the plain primitives and the
// water surface.
#include "engine/render/model_library.h"

#include <algorithm>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/render/model_join.h"
#include "engine/render/model_motion.h"
#include "engine/render/model_parts.h"

namespace eng {

namespace {

using namespace parts;

void waterSurface(Model& m) {
    // 400 units square, in 4 x 4 squares of 100, so the squares out of view or lost in
    // the fog are not drawn and far ones are drawn coarser.
    constexpr int kSquares = 4;
    constexpr float kSize = 400.0f, kSquare = kSize / kSquares;
    for (int row = 0; row < kSquares; ++row)
        for (int column = 0; column < kSquares; ++column) {
            ModelPart p = part(MeshKind::Water,
                               {-0.5f * kSize + kSquare * (static_cast<float>(column) + 0.5f), 0,
                                -0.5f * kSize + kSquare * (static_cast<float>(row) + 0.5f)},
                               {kSquare, 1.0f, kSquare});
            p.material = Material::Water;
            p.alpha = 0.6f;
            add(m, {p});
        }
}

// The sphere around the origin that holds every part, with room for the parts'
// motion (a tail at full sway, an open jaw, bending weed).
float enclosingRadius(const Model& m, const MeshSet& meshes) {
    float r = 0.0f;
    for (const ModelPart& p : m.parts)
        for (const Vertex& v : meshes.get(p.mesh).vertices)
            r = std::max(r,
                         glm::length(glm::vec3(partMatrix(p, MotionState{}) * glm::vec4(v.position, 1.0f))));
    return r * 1.1f;
}

}  // namespace

ModelLibrary& ModelLibrary::global() {
    static ModelLibrary library;
    return library;
}

ModelLibrary::ModelLibrary() {
    add("box", [](Model& m) { parts::add(m, {part(MeshKind::Box, {0, 0, 0}, V(1.0f))}); });
    add("sphere", [](Model& m) { parts::add(m, {part(MeshKind::Sphere, {0, 0, 0}, V(1.0f))}); });
    add("capsule", [](Model& m) { parts::add(m, {part(MeshKind::Capsule, {0, 0, 0}, V(2.0f))}); });
    add("water_surface", waterSurface);
}

void ModelLibrary::add(const std::string& name, ModelBuilder build) {
    if (sealed_) throw std::logic_error("model \"" + name + "\" added after the models were built");
    if (!builders_.count(name)) names_.push_back(name);
    builders_[name] = std::move(build);
}

const std::map<std::string, Model>& ModelLibrary::built() const {
    std::call_once(once_, [this] {
        sealed_ = true;
        const std::shared_ptr<const MeshSet> meshes = meshSet();  // for the models' bounds, then let go
        for (const auto& [name, build] : builders_) {
            Model m;
            m.name = name;
            build(m);
            m.radius = enclosingRadius(m, *meshes);
            m.partPlaces.reserve(m.parts.size());
            for (const ModelPart& p : m.parts) m.partPlaces.push_back(partPlace(p));
            m.index = static_cast<int>(std::find(names_.begin(), names_.end(), name) - names_.begin());
            m.joined = joinable(m);
            models_.emplace(name, std::move(m));
        }
    });
    return models_;
}

const Model& ModelLibrary::find(const std::string& shape) const {
    const auto& models = built();
    const auto it = models.find(shape);
    return it != models.end() ? it->second : models.at("box");
}

bool ModelLibrary::knows(const std::string& shape) const { return builders_.count(shape) != 0; }

const Model& modelFor(const std::string& shape) { return ModelLibrary::global().find(shape); }

bool isKnownModel(const std::string& shape) { return ModelLibrary::global().knows(shape); }

const std::vector<std::string>& modelNames() { return ModelLibrary::global().names(); }

}  // namespace eng
