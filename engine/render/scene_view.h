// What one drawn frame shows, worked out from the world without any GL: the camera,
// the light and fog, and the list of parts to draw (culled by object and by part, parts
// also where the fog hides them; the translucent ones sorted back to front; each with
// the mesh detail its size on screen needs; models as their joins, in the band their
// size on screen and the fog ask for). A renderer turns a SceneView into draw calls.
//
// Camera choice: the 3D view is seen from the enabled Camera on an active object
// with the lowest depth (the first in creation order among equals). Cameras of a
// higher depth draw the 2D layer over it (the HUD camera), so they add nothing here.
//
// Water: the surface lies at the height of the first active "water_surface" model,
// else at y 0. A camera below it sees underwater light and fog.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object_ref.h"
#include "engine/render/model.h"

namespace eng {

class World;
class GameObject;
class TransformHistory;
class Renderer;

struct DrawItem {
    MeshKind mesh = MeshKind::Box;
    Detail detail = Detail::Full;  // coarser for parts that look small in this view
    // A model drawn as its joined parts (engine/render/model_join.h): the model's
    // Model::index, the mesh its join for band `band`, its parts swung by `swing`
    // (swingOf). -1: the part `mesh` at `detail`.
    int16_t join = -1;
    uint8_t band = 0;
    glm::vec4 swing{0.0f};
    Material material = Material::Lit;
    glm::mat4 transform{1.0f};  // model to world
    bool mirrored = false;      // the transform turns the mesh inside out (negative determinant)
    glm::vec4 color{1.0f};
    uint32_t owner = 0;  // index + 1 into SceneView::owners
    float viewDepth = 0.0f;
};

struct SceneView {
    bool hasCamera = false;
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 eye{0.0f};
    bool underwater = false;
    float waterLevel = 0.0f;
    glm::vec3 clearColor{0.05f, 0.2f, 0.3f};
    glm::vec3 fogColor{0.05f, 0.2f, 0.3f};
    float fogDensity = 0.01f;                  // exp2 fog, per world unit
    glm::vec3 sunDirection{0.3f, 0.9f, 0.2f};  // towards the sun, unit
    glm::vec3 sunColor{1.0f};
    glm::vec3 ambient{0.3f};
    // Seen from above the surface, what lies under it fades into this with the depth
    // of water between it and the surface.
    glm::vec3 waterColor{0.04f, 0.27f, 0.34f};
    float time = 0.0f;                  // game seconds, for waves
    std::vector<DrawItem> opaque;       // any order
    std::vector<DrawItem> translucent;  // back to front
    std::vector<ObjectId> owners;       // the object of each Renderer drawn
    int objectsDrawn = 0, objectsCulled = 0;
    int partsCulled = 0;  // parts of drawn objects out of view or lost in the fog

    // buildSceneView's working storage, kept from frame to frame with the lists above
    // so that a steady frame allocates nothing.
    struct DepthKey {
        float depth;
        uint32_t index;  // into translucent as listed
    };
    std::vector<DepthKey> depthKeys;
    struct Drawable {
        const GameObject* object;
        const Renderer* renderer;
    };
    std::vector<Drawable> drawables;  // the visible Renderers on active objects, before culling
    std::vector<DrawItem> unsorted;
};

// Fills `out` for a drawable of `size` pixels. `history` may be null (poses now);
// `alpha` interpolates between its last two ticks. The lists keep their storage, so
// filling the same view again allocates only when it shows more than ever before.
void buildSceneView(const World& world, const TransformHistory* history, float alpha, glm::ivec2 size,
                    SceneView& out);

}  // namespace eng
