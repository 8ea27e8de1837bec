// Models seen small drawn as one mesh: the model's lit, opaque parts joined at rest
// (tails straight, jaws shut) into a mesh of its own, each vertex painted as its part
// is (Vertex::paint), so a far school of eleven fish is one instance of one mesh
// instead of seventy-seven parts. The parts it leaves out (glowing, translucent and
// water parts) are drawn one by one at every size.
//
// A model has one join for each band of sizes on screen, named by the coarsest detail
// it needs: Half for a model 12 to 24 pixels in radius, Small for 6 to 12, Quarter for
// 3 to 6, Least below 3. In each, a part is as fine as its own size at the bottom of the
// band asks (the thresholds of the parts drawn one by one, then Least under a pixel);
// from Small down, parts under an eighth of the largest part's size (eyes, teeth) are
// left out, and at Least those under 0.6 of it (fins, horns), so a far fish is a body
// of a few triangles.
#pragma once

#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/model.h"

namespace eng {

// A model whose radius on screen is at least this many pixels is drawn by its parts.
inline constexpr float kJoinBelowPixels = 24.0f;

// Whether the part goes into its model's joins.
bool joinsPart(const ModelPart& part);

// The join of `model` for the band `detail` names (Half, Small, Quarter or Least), in
// model space, drawn as a closed solid: every part that joins is a closed solid but a
// fin at the least detail, whose two faces each look outwards. Empty for a model with
// fewer than two parts to join (lit, opaque, not the seabed or water), where a join
// would save nothing.
Mesh joinModel(const Model& model, Detail detail);

// The band of a model `radiusPixels` in radius on screen, or Detail::Full where it is
// drawn by its parts.
Detail joinBand(float radiusPixels);

// Whether models seen small draw their joins (the default), or every model is drawn by
// its parts at every size, for comparing pictures (TIDEBITE_JOINS=0 in the window).
void setJoinsDrawn(bool drawn);
bool joinsDrawn();

// The index of a band in Model::joins.
inline size_t joinIndex(Detail band) { return static_cast<size_t>(band) - static_cast<size_t>(Detail::Half); }
inline constexpr size_t kJoinBands = 4;

}  // namespace eng
