// Triangle meshes made in code: the handful of primitive shapes every model is built
// from, plus the terrain and water grids. CPU side only; a renderer uploads them once.
//
// Object space: +Z forward, +Y up, +X right (engine/core/transform_math.h). Unless a
// builder says otherwise a mesh fits the cube -0.5..0.5 on each axis and is centred
// on the origin.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // The vertex's paint, for meshes that join the parts of a model (engine/render/model.h):
    // rgb is the part's shade (alpha 1: of the Renderer's colour) or its own colour
    // (alpha 0). A primitive's white with alpha 1 leaves the colour it is drawn in.
    glm::vec4 paint{1.0f};
    // How the vertex's part moves, for meshes that join the parts of a model
    // (engine/render/model_join.h): xyz the pivot its part turns about, w the part's
    // role (engine/render/model.h) times 8 plus its phase in radians. Zero: it stays.
    glm::vec4 swing{0.0f};
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
    glm::vec3 boundsMin{-0.5f}, boundsMax{0.5f};
    // A closed solid whose every triangle winds as above, so its inside never shows and
    // a renderer may skip the faces turned away. Open sheets (fins, grids) are seen from
    // both sides.
    bool closed = false;
    // An open sheet only ever seen from above, its front (the seabed: the camera stays
    // over the floor), so a renderer may skip the faces turned away like a solid's.
    bool faceUp = false;
};

// The seabed heightfield is cut into this many squares a side, one mesh each, so the
// squares out of view or lost in the fog are not drawn, and far ones are drawn coarser.
inline constexpr int kSeabedTilesPerSide = 4;
inline constexpr int kSeabedTiles = kSeabedTilesPerSide * kSeabedTilesPerSide;

// Every mesh the renderer knows. Models refer to meshes by this kind.
enum class MeshKind : uint8_t {
    Box,
    Sphere,
    Capsule,   // a cylinder with round ends along Y, total height 1, diameter 0.5
    Cone,      // apex at +Z 0.5, base disc at -Z 0.5 (a tapering body part)
    Cylinder,  // along Y
    Fin,       // a thin triangle: base along Z at y 0, tip at (0, 1, -0.5); thickness 0.1 (a closed
               // solid but at the least detail, where it is its two faces alone)
    Torus,     // ring in the XZ plane, outer radius 0.5, tube radius 0.15
    Rock,      // a lumpy sphere
    Beam,      // open cone: apex at the origin, opening along +Z to radius 1 at z 1
    // Heightfield over x, z -0.5..0.5 with relief, heights -0.09..0.06, in kSeabedTiles
    // squares: Seabed is the one at the lowest x and z, then along +x, row by row along +z
    // (seabedTile()). Each square keeps the whole field's space. Its coarser details have
    // larger cells inside and keep every border vertex of the full one, so squares of
    // any details meet without cracks.
    Seabed,
    SeabedLast = Seabed + kSeabedTiles - 1,
    // Flat grid over x, z -0.5..0.5 at y 0 (waves are made in the shader): one square of
    // the water, which lays them side by side. Its coarser details keep every border
    // vertex too, so squares of any details meet without cracks.
    Water,
    Count
};

// How finely a mesh's curved surfaces are faceted. A renderer draws parts seen small
// with the coarser ones (a seabed or water square seen far off, too); the box is the
// same in all, and a fin loses its edges only at the least detail.
enum class Detail : uint8_t {
    Full,
    Half,     // half the columns and rows
    Small,    // three eighths of them (rounded up), for parts a few pixels across
    Quarter,  // a quarter, never fewer than four columns
    Least,    // a few triangles: three columns about the curves, a fin's two faces
    Count
};

// Every triangle of a built mesh has some area: none has two corners at one point.
Mesh buildMesh(MeshKind kind, Detail detail = Detail::Full);

// Every mesh at every detail, built at once and kept as long as the set is: for work
// that reads them for a while and is then done with them (the renderer laying out its
// buffer, the model library measuring its models), so that they are not kept for the
// whole run once they are uploaded.
class MeshSet {
public:
    MeshSet();
    const Mesh& get(MeshKind kind, Detail detail = Detail::Full) const;

private:
    std::vector<Mesh> meshes_;
};

// The set of every mesh while anyone holds it, built when no one does (from any
// thread): work that nests (the renderer laying its buffer out makes the model library
// measure its models) builds it once, and it is freed when the last holder lets go.
std::shared_ptr<const MeshSet> meshSet();

// The same mesh from a set kept for the whole process.
const Mesh& sharedMesh(MeshKind kind, Detail detail = Detail::Full);

// The seabed square in `column` (along +x) and `row` (along +z), each 0..kSeabedTilesPerSide-1.
constexpr MeshKind seabedTile(int column, int row) {
    return static_cast<MeshKind>(static_cast<int>(MeshKind::Seabed) + row * kSeabedTilesPerSide + column);
}
constexpr bool isSeabed(MeshKind kind) { return kind >= MeshKind::Seabed && kind <= MeshKind::SeabedLast; }

// The box around a mesh's vertices at every detail, in the mesh's own space: its
// centre and half its size along each axis.
struct MeshBox {
    glm::vec3 centre{0.0f}, half{0.5f};
};
const MeshBox& meshBox(MeshKind kind);

// The cells a side of a seabed or water square at `detail` (a coarser detail's cells
// are a whole number of the full one's); 0 for the other meshes.
int gridCells(MeshKind kind, Detail detail);

// Height of the seabed relief at (x, z) in the seabed mesh's own space.
float seabedHeight(float x, float z);

}  // namespace eng
