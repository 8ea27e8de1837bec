// Models drawn as one mesh: the model's lit, opaque parts joined at rest into a mesh of
// its own, each vertex painted as its part is (Vertex::paint) and marked with the way
// its part moves (Vertex::swing), so that the vertex shader swings tails, flukes, jaws,
// limbs and weed as the parts would move drawn one by one. A school of eleven fish is
// then one instance of one mesh at every distance instead of seventy-seven parts. The
// parts it leaves out (glowing, translucent and water parts) are drawn one by one.
//
// A model has one join for each band of sizes on screen (its radius in pixels): from
// kBandBottom[0] pixels up, then each band down to the next bottom, the last one down
// to nothing. In each, a part is as fine as its own size at the bottom of the band asks
// (coarser than a part drawn one by one gets: joins are drawn in thousands), parts
// under half a pixel there (eyes, teeth) are left out, and in the last band only the
// model's largest parts are kept (bodies, no fins), so a far fish is a few triangles.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.h"
#include "engine/render/model.h"

namespace eng {

struct MotionState;

inline constexpr size_t kJoinBands = 6;
// The radius on screen, in pixels, at the bottom of each band, nearest first.
inline constexpr float kBandBottom[kJoinBands] = {160.0f, 80.0f, 40.0f, 20.0f, 10.0f, 0.0f};

// Whether the part goes into its model's joins.
bool joinsPart(const ModelPart& part);

// Whether `model` has joins: a mesh from joinModel for every band. Needs the model's
// radius. The library marks its models with it (Model::joined); the meshes themselves
// are made by whoever draws them.
bool joinable(const Model& model);

// The join of `model` for band `band` (0 nearest), in model space and at rest, drawn
// as a closed solid: every part that joins is one (a fin keeps its edges in every
// band). Empty for a model with fewer than two parts to join (lit, opaque, not the
// seabed or water), where a join would save nothing.
Mesh joinModel(const Model& model, size_t band);
// The same from the meshes of `meshes` (the process's shared ones when null).
Mesh joinModel(const Model& model, size_t band, const MeshSet* meshes);

// The band of a model `radiusPixels` in radius on screen.
size_t joinBand(float radiusPixels);

// What the vertex shader swings a join's vertices by for `motion`: the tail beat's
// phase (radians), its amplitude (radians) and the jaw's opening (radians).
glm::vec4 swingOf(const MotionState& motion);

// Where the vertex shader puts `vertex` of a join (its position and normal) for the
// instance's `swing` (swingOf): the same turn about the same pivot as partMatrix gives
// its part. The shader's code does this same sum, in GLSL.
void swingVertex(const Vertex& vertex, glm::vec4 swing, glm::vec3& position, glm::vec3& normal);

// Whether models draw their joins (the default), or every model is drawn by its parts,
// for comparing pictures (TIDEBITE_JOINS=0 in the window).
void setJoinsDrawn(bool drawn);
bool joinsDrawn();

}  // namespace eng
