// Models made in code: each is a few parts, every part one primitive mesh
// (engine/render/mesh.h) with its own place, size and paint. Scene files choose a
// model by name in Renderer.shape (engine/render/model_library.h); Renderer.color paints the parts marked
// Paint::Body (the rest keep their own colours, such as eyes, bellies and teeth).
//
// Model space: +Z is the model's front (a creature's head), +Y up, units as the
// world's. Creatures are about their real size in metres x 1.5.
//
// Roles say how clip-driven motion moves a part (engine/render/model_motion.h).
#pragma once

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh.h"

namespace eng {

enum class Paint : uint8_t {
    Body,   // Renderer.color x shade
    Fixed,  // the part's own colour
};

enum class Material : uint8_t {
    Lit,    // sun + ambient + fog
    Water,  // animated, translucent surface, lit from both sides
    Glow,   // unlit and translucent (beams, splashes, bubbles, flashes)
};

enum class PartRole : uint8_t {
    Still,
    Tail,    // sways left and right about its pivot (fish, sharks)
    Flukes,  // sways up and down about its pivot (dolphins)
    Jaw,     // opens downwards about its pivot
    Limb,    // paddles about its pivot (a diver's legs, a rider's arms)
    Weed,    // bends with the current
};

struct ModelPart {
    MeshKind mesh = MeshKind::Box;
    glm::vec3 offset{0.0f};    // centre of the part, model space
    glm::vec3 rotation{0.0f};  // Euler degrees (pitch, yaw, roll)
    glm::vec3 size{1.0f};      // scale of the unit mesh
    Paint paint = Paint::Body;
    glm::vec3 color{1.0f};  // Fixed: the colour; Body: a shade multiplied into Renderer.color
    PartRole role = PartRole::Still;
    glm::vec3 pivot{0.0f};  // model space point the role turns the part about
    float phase = 0.0f;     // radians added to the motion's phase (schools, weed)
    Material material = Material::Lit;
    float alpha = 1.0f;  // multiplied into the paint's alpha
};

// How a creature left to itself lives in place (engine/render/model_motion.h): while
// nothing moves it (no path follower running) and no clip but an idle one plays, its
// fins keep a slow beat and the whole creature bobs, drifts about its place and turns
// to and fro. Drawn only: the object's transform never changes. All zero: none.
struct IdleLife {
    float beat = 0.0f;       // fin and tail sway, radians
    float beatPace = 0.0f;   // beats per second of game time
    float bob = 0.0f;        // up and down, model units
    float drift = 0.0f;      // how far it wanders from its place, model units
    float driftPace = 0.0f;  // wanders per second of game time
    float turn = 0.0f;       // how far it turns either way about its own place, radians
    float turnPace = 0.0f;   // turns to and fro per second of game time
    bool any() const { return beat != 0.0f || bob != 0.0f || drift != 0.0f || turn != 0.0f; }
};

struct Model {
    std::string name;
    std::vector<ModelPart> parts;
    IdleLife idle;
    float radius = 1.0f;  // bounding sphere around the model origin, model units, motion included
    // Each part's offset, rotation and size as one matrix, made by the library with the
    // model (partPlace in engine/render/model_motion.h); empty for a model made elsewhere.
    std::vector<glm::mat4> partPlaces;
    // Whether its parts join into one mesh for each band of sizes on screen
    // (engine/render/model_join.h), set by the library with the model. The meshes are
    // made by whoever draws them (joinModel), which keeps no copy once they are uploaded.
    bool joined = false;
    int index = -1;  // its place in the library's names(), which renderers key joins by
};

// Lookups in the process-wide model library (engine/render/model_library.h).
// The model for a Renderer.shape; an unknown name gets the plain box model.
const Model& modelFor(const std::string& shape);
// True for the engine's shapes and every model the game added.
bool isKnownModel(const std::string& shape);
// Every name modelFor knows, in a fixed order.
const std::vector<std::string>& modelNames();

}  // namespace eng
