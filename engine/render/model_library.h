// The models a Renderer.shape can name, each made by its builder. The engine knows
// "box" (also what an unknown name draws), "sphere", "capsule" and "water_surface";
// the game adds its own (game/content) before the first scene loads.
//
// The models are built all at once at the first lookup and are read-only from then
// on, so any thread may look them up; adding one after that is a fault and throws.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/model.h"

namespace eng {

// Fills a model's parts; its name and bounding radius are set by the library.
using ModelBuilder = std::function<void(Model&)>;

class ModelLibrary {
public:
    // The process-wide library, which modelFor() and the renderer read.
    static ModelLibrary& global();

    // With the engine's own models only.
    ModelLibrary();
    ModelLibrary(const ModelLibrary&) = delete;
    ModelLibrary& operator=(const ModelLibrary&) = delete;

    // Adds the model `name`, or replaces the builder of that name. Throws
    // std::logic_error once a model has been looked up.
    void add(const std::string& name, ModelBuilder build);

    // The model `shape`; the box for a name it does not know.
    const Model& find(const std::string& shape) const;
    bool knows(const std::string& shape) const;
    // Every name, the engine's first, then in the order they were added.
    const std::vector<std::string>& names() const { return names_; }

private:
    const std::map<std::string, Model>& built() const;

    std::vector<std::string> names_;
    std::map<std::string, ModelBuilder> builders_;
    mutable std::once_flag once_;
    mutable bool sealed_ = false;
    mutable std::map<std::string, Model> models_;
};

}  // namespace eng
