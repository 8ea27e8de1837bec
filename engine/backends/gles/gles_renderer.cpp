/*
 * Draws a scene's parts with instanced GL calls and finds which object lies under a pixel by
 * drawing owner numbers as colours. stage() gathers the meshes and the models' joins into one
 * vertex and one index array on the CPU, and init() uploads them and lets the CPU copy go. For a
 * frame, beginPass() clears the target and sets the uniforms, and drawItems() sorts the parts,
 * fills the instance buffer and sends out runs of like parts. draw(), warm() and pickArea() all go
 * through that pair. Programs may be built after init(); until then draw() only clears.
 */
#include "engine/backends/gles/gles_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <tuple>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gles/gl_program.h"
#include "engine/backends/gles/gles_shaders.h"
#include "engine/render/model.h"
#include "engine/render/model_join.h"

namespace eng::gles {

namespace {

struct PassSource {
    int material;  // the shaders' MATERIAL
    const char* name;
};
// Indexed by PassKind, so the order must match that enum and the slots of passes_. The MATERIAL
// number is separate from the position: the third entry has 4.
constexpr PassSource kPassSources[] = {{0, "scene lit"},
                                       {1, "scene water"},
                                       {4, "scene water from below"},
                                       {2, "scene glow"},
                                       {3, "scene pick"}};

// The define goes between the version text and the body because GLSL accepts #version only ahead
// of everything else.
std::string withMaterial(const char* body, int material) {
    return std::string(kSceneShaderVersion) + "#define MATERIAL " + std::to_string(material) + "\n" + body;
}

// Packs an owner number into three 8-bit channels, lowest byte in red: 258 becomes red 2, green 1,
// blue 0. Numbers above 0xffffff would lose their top bits. pickArea() puts the bytes together
// again.
glm::vec4 pickColor(uint32_t owner) {
    return {static_cast<float>(owner & 0xffu) / 255.0f, static_cast<float>((owner >> 8) & 0xffu) / 255.0f,
            static_cast<float>((owner >> 16) & 0xffu) / 255.0f, 1.0f};
}

}  // namespace

// Needs the GL context that made the objects to be current. Handles that are still zero are
// skipped, so a renderer that never got as far as init() makes no GL call here.
Renderer::~Renderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (unsigned b : {vertexBuffer_, indexBuffer_, instanceBuffer_})
        if (b) glDeleteBuffers(1, &b);
    for (const Pass& p : passes_)
        if (p.program) glDeleteProgram(p.program);
}

// Does the CPU half of init() ahead of time; init() then finds the meshes staged and only uploads
// them.
void Renderer::prepare() { stage(); }

void Renderer::stage() {
    // Makes a second call harmless. init() resets staged_ after the upload, so the flag stands for
    // "waiting to be uploaded", not "ever made".
    if (staged_.ready) return;
    // Every mesh into one buffer: the primitives at each detail (a detail that makes the
    // same mesh as the full one shares its range), then each model's joins, made here
    // and dropped as soon as they are copied in.
    std::vector<Vertex>& vertices = staged_.vertices;
    std::vector<uint32_t>& indices = staged_.indices;
    const auto add = [&](const Mesh& m) {
        GpuMesh g;
        g.firstIndex = indices.size();
        g.indexCount = static_cast<int>(m.indices.size());
        // Lets drawItems() cull the far faces; a surface that only faces up counts as closed for
        // this.
        g.closed = m.closed || m.faceUp;
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
        // Indices are moved to the mesh's place in the shared buffer: after 500 earlier vertices,
        // index 2 becomes 502. Draws therefore need no base vertex.
        for (const uint32_t i : m.indices) indices.push_back(base + i);
        return g;
    };
    const auto same = [](const Mesh& a, const Mesh& b) {
        // The sizes are compared first, so memcmp never reads past the shorter vertex array.
        return a.indices == b.indices && a.vertices.size() == b.vertices.size() &&
               std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)) == 0;
    };
    // Copied in, then let go; held first, so the model library measures its models with it.
    const std::shared_ptr<const MeshSet> primitives = meshSet();
    const auto stageMesh = [&](size_t k) {
        const auto kind = static_cast<MeshKind>(k / kDetails);
        const auto detail = static_cast<Detail>(k % kDetails);
        const Mesh& m = primitives->get(kind, detail);
        // Slots are grouped by kind with the full detail first, so k - k % kDetails is the full
        // mesh of the same kind. It must be staged before the others are, which both loops below
        // see to.
        meshes_[k] =
            detail != Detail::Full && same(m, primitives->get(kind)) ? meshes_[k - k % kDetails] : add(m);
    };
    for (size_t k = 0; k < meshes_.size(); ++k)
        if (!isSeabed(static_cast<MeshKind>(k / kDetails))) stageMesh(k);
    // The seabed's squares detail by detail, so neighbours of one detail follow each other
    // in the buffer and go in one draw.
    for (size_t d = 0; d < kDetails; ++d)
        for (int t = 0; t < kSeabedTiles; ++t)
            stageMesh((static_cast<size_t>(MeshKind::Seabed) + t) * kDetails + d);
    const std::vector<std::string>& names = modelNames();
    // One slot per model and band, at model.index * kJoinBands + band, the sum mesh() uses. Slots
    // of models without joins stay empty.
    joins_.assign(names.size() * kJoinBands, GpuMesh{});
    for (const std::string& name : names) {
        const Model& model = modelFor(name);
        if (!model.joined) continue;
        for (size_t b = 0; b < kJoinBands; ++b)
            joins_[static_cast<size_t>(model.index) * kJoinBands + b] =
                add(joinModel(model, b, primitives.get()));
    }
    staged_.ready = true;
}

bool Renderer::buildPrograms(std::string& error) {
    if (programsBuilt()) return true;
    // The pick pass waits for the first pick: only scripts' checks pick.
    for (size_t k = 0; k < passes_.size(); ++k)
        if (k != kPickPass && !buildPass(static_cast<PassKind>(k), error)) return false;
    return true;
}

bool Renderer::buildPass(PassKind kind, std::string& error) {
    Pass& p = passes_[kind];
    const PassSource& src = kPassSources[kind];
    if (!buildProgram(withMaterial(kSceneVertexShader, src.material).c_str(),
                      withMaterial(kSceneFragmentShader, src.material).c_str(), src.name, p.program, error))
        return false;
    // A uniform the compiler dropped from one material's program has location -1, which glUniform
    // ignores, so beginPass() can set the same list on all of them.
    const auto u = [&p](const char* name) { return glGetUniformLocation(p.program, name); };
    p.uViewProj = u("uViewProj");
    p.uEye = u("uEye");
    p.uSunDir = u("uSunDir");
    p.uSunColor = u("uSunColor");
    p.uAmbient = u("uAmbient");
    p.uFogColor = u("uFogColor");
    p.uFogDensity = u("uFogDensity");
    p.uTime = u("uTime");
    p.uUnderwater = u("uUnderwater");
    p.uWaterLevel = u("uWaterLevel");
    p.uWaterColor = u("uWaterColor");
    return true;
}

// With `programsLater` the meshes go up without any shader being compiled, and buildPrograms()
// must be called before anything but the clear colour shows.
bool Renderer::init(std::string& error, bool programsLater) {
    if (!programsLater && !buildPrograms(error)) return false;
    stage();
    const std::vector<Vertex>& vertices = staged_.vertices;
    const std::vector<uint32_t>& indices = staged_.indices;
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &vao_);
    // Bound before the attributes and the index buffer are set, because the vertex array object is
    // what records them.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, paint)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, swing)));
    glGenBuffers(1, &indexBuffer_);
    // The index buffer binding belongs to the bound vertex array, so it must not be unbound before
    // the array is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Per-instance attributes: 2 to 5 are the matrix columns, 6 the colour, 9 the swing. Only the
    // divisor is set here; their pointers move with every draw, in setInstanceAttributes().
    for (const GLuint a : {2, 3, 4, 5, 6, 9}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    // The GL keeps its own copy.
    staged_ = Staged{};
    // GL errors stay recorded until they are read, so one check at the end covers all the uploads
    // above.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "uploading the meshes failed with GL error " + std::to_string(e);
        return false;
    }
    return true;
}

// Finds an item's range in the shared buffers. A join that is out of range or was never made gives
// an empty mesh, which drawItems() skips.
const Renderer::GpuMesh& Renderer::mesh(const DrawItem& item) const {
    if (item.join >= 0) {
        const size_t at = static_cast<size_t>(item.join) * kJoinBands + item.band;
        if (at < joins_.size() && joins_[at].indexCount > 0) return joins_[at];
        static const GpuMesh none;
        return none;
    }
    return meshes_[static_cast<size_t>(item.mesh) * kDetails + static_cast<size_t>(item.detail)];
}

void Renderer::upload(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Counts at least one instance, so the buffer has storage even when the scene is empty.
    const size_t bytes = std::max<size_t>(instances.size(), 1) * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        // Grows to twice the need, so a slowly growing scene does not reallocate every frame:
        // needing 1000 bytes with 800 held allocates 2000. The old contents are lost, which is
        // fine as the whole list is written below.
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                        instances.data());
}

// GLES 3.0 has no base-instance draw, so the attribute pointers are moved to the run's first
// instance instead. The vertex array must be bound, or the pointers land in other state.
void Renderer::setInstanceAttributes(size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = firstInstance * sizeof(Instance);
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + col * 4 * sizeof(float)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, swing)));
}

void Renderer::beginPass(const SceneView& v, glm::ivec2 size, bool pickPass, unsigned framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.x, size.y);
    // Picking clears to zero because owner 0 means "nothing here".
    if (pickPass)
        glClearColor(0, 0, 0, 0);
    else
        glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1.0f);
    // glClear obeys the depth mask; with writes left off, the depth buffer would keep the last
    // frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const glm::mat4 vp = v.projection * v.view;
    // Sets the uniforms on every built program up front, so drawItems() only has to switch
    // programs. The pick program is skipped until it exists.
    for (const Pass& p : passes_) {
        if (!p.program) continue;
        glUseProgram(p.program);
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3fv(p.uEye, 1, glm::value_ptr(v.eye));
        glUniform3fv(p.uSunDir, 1, glm::value_ptr(v.sunDirection));
        glUniform3fv(p.uSunColor, 1, glm::value_ptr(v.sunColor));
        glUniform3fv(p.uAmbient, 1, glm::value_ptr(v.ambient));
        glUniform3fv(p.uFogColor, 1, glm::value_ptr(v.fogColor));
        glUniform1f(p.uFogDensity, v.fogDensity);
        glUniform1f(p.uTime, v.time);
        glUniform1i(p.uUnderwater, v.underwater ? 1 : 0);
        glUniform1f(p.uWaterLevel, v.waterLevel);
        glUniform3fv(p.uWaterColor, 1, glm::value_ptr(v.waterColor));
    }
}

// Draws the view's parts, or their owner colours when `pickPass` is set. Expects beginPass() to
// have run for the same view.
void Renderer::drawItems(const SceneView& v, bool pickPass, FrameStats& stats) {
    // Opaque parts grouped by mesh and material, the seabed's first; translucent ones
    // keep their order.
    keys_.clear();
    for (size_t i = 0; i < v.opaque.size(); ++i) {
        const DrawItem& d = v.opaque[i];
        const GpuMesh& g = mesh(d);
        const uint64_t later = d.join < 0 && isSeabed(d.mesh) ? 0 : 1;
        // The key sorts by its highest bits first: seabed or not, then place in the index buffer,
        // mirroring, material. A mesh at index 300, mirrored, with material value 1, gives 300 *
        // 256 + 16 + 1 = 76817 below the top bit. Material values must stay under 16 or they would
        // run into the mirrored bit.
        keys_.push_back({later << 63 | static_cast<uint64_t>(g.firstIndex) << 8 |
                             static_cast<uint64_t>(d.mirrored) << 4 | static_cast<uint64_t>(d.material),
                         static_cast<uint32_t>(i)});
    }
    std::sort(keys_.begin(), keys_.end(), [](const OrderKey& a, const OrderKey& b) {
        // std::sort is not stable; comparing the index keeps equal parts in scene order from frame
        // to frame.
        return a.group != b.group ? a.group < b.group : a.index < b.index;
    });
    order_.clear();
    // Pointers into the view's own lists, good only for this call.
    for (const OrderKey& k : keys_) order_.push_back(&v.opaque[k.index]);
    const size_t opaqueCount = order_.size();
    for (const DrawItem& d : v.translucent)
        if (!pickPass || d.material == Material::Lit) order_.push_back(&d);

    instances_.resize(order_.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        std::memcpy(instances_[i].m, glm::value_ptr(order_[i]->transform), sizeof instances_[i].m);
        // In the pick pass the owner's number takes the place of the colour. It also makes
        // instances of different owners differ, so the merging below cannot join them.
        const glm::vec4 c = pickPass ? pickColor(order_[i]->owner) : order_[i]->color;
        std::memcpy(instances_[i].color, glm::value_ptr(c), sizeof instances_[i].color);
        std::memcpy(instances_[i].swing, glm::value_ptr(order_[i]->swing), sizeof instances_[i].swing);
    }
    upload(instances_);
    stats.instances = static_cast<int>(instances_.size());
    glBindVertexArray(vao_);

    const auto sameInstance = [this](size_t a, size_t b) {
        return std::memcmp(&instances_[a], &instances_[b], sizeof(Instance)) == 0;
    };
    PassKind current = kPassCount;
    size_t i = 0;
    while (i < order_.size()) {
        const DrawItem& first = *order_[i];
        const GpuMesh& g = mesh(first);
        const bool translucent = i >= opaqueCount;
        // Parts of one group: one mesh, mirroring and material, opaque or not.
        const auto sameGroup = [&](size_t at, size_t other) {
            const DrawItem &d = *order_[at], &e = *order_[other];
            return (at >= opaqueCount) == (other >= opaqueCount) &&
                   mesh(d).firstIndex == mesh(e).firstIndex && mesh(d).indexCount == mesh(e).indexCount &&
                   d.mirrored == e.mirrored && d.material == e.material;
        };
        size_t end = i + 1;
        while (end < order_.size() && sameGroup(i, end)) ++end;
        // A lone opaque part takes the lone parts after it of the same instance whose
        // meshes follow its own in the buffer: the seabed's squares, under one transform.
        int indexCount = g.indexCount;
        const size_t instanceCount = end - i;
        while (!translucent && instanceCount == 1 && end < opaqueCount) {
            const DrawItem& next = *order_[end];
            const GpuMesh& n = mesh(next);
            // The next part must not begin a group of its own, or its other instances would be cut
            // off from it.
            const bool lone = end + 1 == order_.size() || !sameGroup(end, end + 1);
            if (!lone || n.firstIndex != g.firstIndex + static_cast<size_t>(indexCount) ||
                n.closed != g.closed || next.mirrored != first.mirrored || next.material != first.material ||
                !sameInstance(i, end))
                break;
            // Neighbouring ranges become one: squares of 600 indices starting at 0, 600 and 1200
            // go out as a single draw of 1800 indices from 0. All of them use the first part's
            // instance, which sameInstance() showed to be equal.
            indexCount += n.indexCount;
            ++end;
        }
        if (g.indexCount == 0) {
            // Moves past the whole run, not one part, so empty meshes cost no draw call.
            i = end;
            continue;
        }
        if (translucent && !pickPass) {
            // Never switched off inside the loop: the opaque parts all come first in order_, so
            // once blending starts it holds to the end.
            glEnable(GL_BLEND);
            // Glow adds its light to what is there; the other translucent materials cover it by
            // their alpha.
            if (first.material == Material::Glow)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Translucent parts are still hidden by nearer opaque ones, but do not hide each
            // other.
            glDepthMask(GL_FALSE);
        }
        // Opaque solids skip their far faces. The left-handed view shows a triangle wound
        // counter-clockwise from outside as clockwise on screen; a mirroring transform
        // turns that round again.
        if (g.closed && !translucent) {
            glEnable(GL_CULL_FACE);
            glFrontFace(first.mirrored ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        setInstanceAttributes(i);
        const PassKind pass = pickPass ? kPickPass
                              : first.material == Material::Water
                                  ? (v.underwater ? kWaterBelowPass : kWaterPass)
                              : first.material == Material::Glow ? kGlowPass
                                                                 : kLitPass;
        // Starting from kPassCount, which is no real pass, makes the first draw set its program.
        if (pass != current) glUseProgram(passes_[pass].program);
        current = pass;
        const int blending = translucent && !pickPass ? (first.material == Material::Glow ? 2 : 1) : 0;
        const int culling = g.closed && !translucent ? (first.mirrored ? 2 : 1) : 0;
        // One bit for each mix of pass, blending and culling: pass 2 with blending 1 and culling 0
        // is bit (2 * 3 + 1) * 3 + 0 = 21. The five passes reach bit 44 at most, so 64 bits are
        // enough. newStates counts the mixes this renderer had not drawn before.
        const uint64_t state = uint64_t{1} << ((pass * 3 + blending) * 3 + culling);
        if (!(drawnStates_ & state)) ++stats.newStates;
        drawnStates_ |= state;
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(g.firstIndex * sizeof(uint32_t)),
                                static_cast<GLsizei>(instanceCount));
        ++stats.drawCalls;
        stats.triangles += indexCount / 3 * static_cast<int>(instanceCount);
        // The seabed is sent off on its own: a software rasteriser shades its many
        // pixels on its worker threads while the creatures' many small triangles are
        // set up here. A GPU takes the flush as a hint.
        if (!pickPass && first.join < 0 && isSeabed(first.mesh) &&
            (end == order_.size() || order_[end]->join >= 0 || !isSeabed(order_[end]->mesh)))
            glFlush();
        i = end;
    }
    // Puts back plain state for whoever draws next.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
}

// Draws each kind of state once ahead of time, so the driver's first-use work does not fall on a
// real frame. The states are noted in drawnStates_, so later frames do not count them as new.
void Renderer::warm(glm::ivec2 size) {
    if (!programsBuilt()) return;
    // Parts of zero size (every corner at the origin, outside the view), one of each
    // kind drawItems tells apart: opaque solids either way round and open surfaces,
    // then the translucent materials; above and below the water.
    size_t closed = 0, open = 0;
    // Keeps the last closed and the last open mesh found; which ones they are does not matter,
    // only how they are drawn.
    for (size_t k = 0; k < meshes_.size(); ++k) (meshes_[k].closed ? closed : open) = k;
    const auto part = [](size_t k, Material m, bool mirrored, float alpha) {
        DrawItem d;
        d.mesh = static_cast<MeshKind>(k / kDetails);
        d.detail = static_cast<Detail>(k % kDetails);
        d.material = m;
        d.transform = glm::mat4(0.0f);
        d.mirrored = mirrored;
        d.color.a = alpha;
        return d;
    };
    SceneView v;
    v.hasCamera = true;
    v.opaque = {part(closed, Material::Lit, false, 1), part(closed, Material::Lit, true, 1),
                part(open, Material::Lit, false, 1)};
    v.translucent = {part(closed, Material::Lit, false, 0.5f), part(open, Material::Water, false, 0.5f),
                     part(open, Material::Glow, false, 0.5f)};
    FrameStats ignored;
    for (const bool below : {false, true}) {
        v.underwater = below;
        beginPass(v, size, false);
        drawItems(v, false, ignored);
    }
}

FrameStats Renderer::draw(const SceneView& view, glm::ivec2 size, unsigned framebuffer) {
    FrameStats stats;
    beginPass(view, size, false, framebuffer);
    // Without a camera or programs the frame is still cleared, so the caller gets the background
    // colour rather than old pixels.
    if (view.hasCamera && programsBuilt()) drawItems(view, false, stats);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
    return stats;
}

// Lists the distinct objects seen within `half` pixels of `pixel`, in the order they are met row
// by row. `pixel` is in GL's coordinates, with y counted from the bottom, and the read takes place
// in the framebuffer beginPass() bound.
std::vector<ObjectId> Renderer::pickArea(const SceneView& view, glm::ivec2 size, glm::ivec2 pixel, int half) {
    FrameStats stats;
    // Made from the shaders every pass is made from, so it compiles wherever they did;
    // should it not, no pick finds anything.
    std::string error;
    if (programsBuilt() && !passes_[kPickPass].program) buildPass(kPickPass, error);
    beginPass(view, size, true);
    if (view.hasCamera && programsBuilt() && passes_[kPickPass].program) drawItems(view, true, stats);
    // The square is cut at the picture's edges: at width 800, pixel 798 with half 3 gives 795 to
    // 799, so w is 5 and not 7.
    const int x0 = std::clamp(pixel.x - half, 0, size.x - 1), y0 = std::clamp(pixel.y - half, 0, size.y - 1);
    const int x1 = std::clamp(pixel.x + half, 0, size.x - 1), y1 = std::clamp(pixel.y + half, 0, size.y - 1);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<ObjectId> out;
    for (size_t p = 0; p + 3 < rgba.size(); p += 4) {
        // Undoes pickColor(): red 2, green 1, blue 0 is 2 + 256 = 258.
        const uint32_t owner = rgba[p] | (rgba[p + 1] << 8) | (rgba[p + 2] << 16);
        // Owner numbers start at 1, with 0 for the background, hence the `owner - 1` below. A
        // number beyond the list is ignored.
        if (owner == 0 || owner > view.owners.size()) continue;
        const ObjectId id = view.owners[owner - 1];
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    }
    return out;
}

// With half 0 the square is one pixel, so there is at most one id; a default ObjectId means
// nothing was hit.
ObjectId Renderer::pick(const SceneView& view, glm::ivec2 size, glm::ivec2 pixel) {
    const std::vector<ObjectId> ids = pickArea(view, size, pixel, 0);
    return ids.empty() ? ObjectId{} : ids.front();
}

// Reads the framebuffer that is bound at the time, so call it after the draw it should show and
// before anything binds another.
std::vector<uint8_t> Renderer::readPixels(glm::ivec2 size) const {
    std::vector<uint8_t> rgba(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up; pictures top-down.
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> flipped(rgba.size());
    // Row 0 from GL is the bottom one: at a height of 3 it lands in row 2 of the result.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&flipped[static_cast<size_t>(size.y - 1 - y) * row], &rgba[static_cast<size_t>(y) * row],
                    row);
    return flipped;
}

}  // namespace eng::gles
