// Draws a SceneView with OpenGL ES 3.0 (GLSL ES 3.00, so the same shaders run on
// phones and WebGL2): forward shading with one sun, ambient light and distance fog,
// one program per material, one instanced draw per mesh and material for the opaque
// parts (details that make the same mesh share it, and one draw takes neighbouring
// meshes of one instance, such as the seabed's squares), then the translucent parts
// back to front (consecutive parts of one mesh share a draw). Every mesh, the models'
// joins included (engine/render/model_join.h), lives in one vertex and index buffer.
//
// prepare() makes no GL call (it may run on another thread before init()); the rest
// needs a current GLES 3 context for the renderer's whole life.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/object_ref.h"
#include "engine/render/scene_view.h"

namespace eng::gles {

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;  // every instance's
    int newStates = 0;  // draws in a program, blending and face culling not drawn with before
};

class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Lays every mesh out on the CPU, the models' joins made now, for init() to upload.
    void prepare();
    // Uploads every mesh (laid out now unless prepared) and frees the CPU copy; unless
    // `programsLater`, compiles the shaders (buildPrograms()) first. False with `error`
    // naming what failed.
    bool init(std::string& error, bool programsLater = false);
    // Compiles the shaders of the 3D passes, once: drawing a view with a camera needs
    // them (without them draw() only clears). The pick pass's wait for the first pick. False with `error`
    // naming the shader and the compiler's first message.
    bool buildPrograms(std::string& error);
    bool programsBuilt() const { return passes_[0].program != 0; }
    // Draws nothing, into the back buffer, in every pass and state a frame can draw
    // with, so that the software rasteriser compiles its code for each now rather than
    // in the middle of play. Call once the programs are built, before a frame's draw().
    void warm(glm::ivec2 size);

    // Clears the drawable of `size` pixels and draws the view into it: the window's
    // (framebuffer 0) or another framebuffer's of that size.
    FrameStats draw(const SceneView& view, glm::ivec2 size, unsigned framebuffer = 0);

    // The object drawn at `pixel` (from the bottom-left) in `view`, or an empty id.
    // Draws an id pass into the back buffer, so call it before draw() of a frame.
    ObjectId pick(const SceneView& view, glm::ivec2 size, glm::ivec2 pixel);
    // The owners seen in a square of `half` pixels around `pixel`.
    std::vector<ObjectId> pickArea(const SceneView& view, glm::ivec2 size, glm::ivec2 pixel, int half);

    // RGBA rows of the current back buffer, top row first.
    std::vector<uint8_t> readPixels(glm::ivec2 size) const;

private:
    // A range of the one index buffer every mesh lives in (indices already offset to the
    // mesh's vertices, so all meshes share one vertex layout and one vertex array).
    struct GpuMesh {
        size_t firstIndex = 0;
        int indexCount = 0;
        bool closed = false;
    };
    struct Instance {
        float m[16];
        float color[4];
        float swing[4];  // DrawItem::swing, for a join's swinging parts
    };
    // One material's program and the places of its uniforms (-1 where it has none).
    struct Pass {
        unsigned program = 0;
        int uViewProj = -1, uEye = -1, uSunDir = -1, uSunColor = -1, uAmbient = -1, uFogColor = -1,
            uFogDensity = -1, uTime = -1, uUnderwater = -1, uWaterLevel = -1, uWaterColor = -1;
    };
    // An opaque part's place in the drawing order: its group (the seabed first, then by
    // mesh, mirroring and material), then where it stood in the view.
    struct OrderKey {
        uint64_t group;
        uint32_t index;
    };
    enum PassKind { kLitPass, kWaterPass, kWaterBelowPass, kGlowPass, kPickPass, kPassCount };
    // Compiles one pass's program; false with `error` as buildPrograms.
    bool buildPass(PassKind kind, std::string& error);
    void upload(const std::vector<Instance>& instances);
    void setInstanceAttributes(size_t firstInstance);
    void beginPass(const SceneView& view, glm::ivec2 size, bool pickPass, unsigned framebuffer = 0);
    void drawItems(const SceneView& view, bool pickPass, FrameStats& stats);

    const GpuMesh& mesh(const DrawItem& item) const;
    // Fills staged_ with every mesh and sets each one's range.
    void stage();

    static_assert(kPassCount * 9 <= 64, "a bit of drawnStates_ for each pass, blending and culling");
    std::array<Pass, kPassCount> passes_{};
    unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    uint64_t drawnStates_ = 0;  // one bit for each pass, blending and culling drawn with so far
    static constexpr size_t kDetails = static_cast<size_t>(Detail::Count);
    std::array<GpuMesh, static_cast<size_t>(MeshKind::Count) * kDetails> meshes_{};
    // Every mesh's vertices and indices, from stage() until init() uploads them.
    struct Staged {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        bool ready = false;
    };
    Staged staged_;
    std::vector<GpuMesh> joins_;  // kJoinBands for each model, by Model::index
    // drawItems' storage, kept from frame to frame.
    std::vector<OrderKey> keys_;
    std::vector<const DrawItem*> order_;
    std::vector<Instance> instances_;
};

}  // namespace eng::gles
