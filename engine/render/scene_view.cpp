#include "engine/render/scene_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/world.h"
#include "engine/render/camera_view.h"
#include "engine/render/mesh.h"
#include "engine/render/model_join.h"
#include "engine/render/model_motion.h"
#include "engine/render/scene_components.h"
#include "engine/render/transform_history.h"

namespace eng {

namespace {

// Six planes facing inwards, taken from a projection times view matrix, so points and radii are
// tested in world space. A point is inside when -w <= x, y, z <= w in clip space; each inequality
// gives one plane.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so the transpose makes t[i] row i of the matrix. The near plane t[3]
        // + t[2] fits only a clip depth of -1 to 1, as perspectiveLH_NO gives.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With unit normals the plane distance is in world units and can be compared with a
        // radius.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Errs towards drawing: a sphere outside near a corner of the view can still pass, since it
    // need not lie wholly behind one single plane.
    bool sees(glm::vec3 centre, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The facets a part needs: its mesh fits the unit cube, so half its longest axis bounds it;
// `pixelsPerUnit` is the size on screen of one unit at a view distance of one.
Detail detailFor(const glm::mat4& transform, const glm::mat4& view, float pixelsPerUnit) {
    const float radius =
        0.5f * std::max({glm::length(glm::vec3(transform[0])), glm::length(glm::vec3(transform[1])),
                         glm::length(glm::vec3(transform[2]))});
    // The view is left-handed, so z grows forwards and is negative behind the eye.
    const float distance = (view * transform[3]).z;
    // Covers an eye inside the bounding sphere or past it, and keeps the division below away from
    // zero and negative distances.
    if (distance <= radius) return Detail::Full;
    // With a 60 degree camera on a 1080 pixel high view, pixelsPerUnit is about 935; a part of
    // radius 0.5 at distance 20 gives about 23 pixels, so Half.
    const float pixels = radius * pixelsPerUnit / distance;
    return pixels >= 40.0f   ? Detail::Full
           : pixels >= 10.0f ? Detail::Half
           : pixels >= 2.5f  ? Detail::Small
                             : Detail::Quarter;
}

// The detail of a seabed or water square (engine/render/mesh.h): its full cells, at the
// distance of its nearest point, seen through the fog there. A cell stays under about
// 24 pixels as the fog leaves it, so what changes between details is at most a few
// faint pixels across where it swaps.
Detail gridDetail(const glm::mat4& transform, MeshKind mesh, glm::vec3 eye, float fogDensity,
                  float pixelsPerUnit) {
    const MeshBox& box = meshBox(mesh);
    const glm::vec3 centre(transform * glm::vec4(box.centre, 1.0f));
    const glm::mat3 turn(transform);
    const glm::mat3 size(glm::abs(turn[0]), glm::abs(turn[1]), glm::abs(turn[2]));
    const glm::vec3 half = size * box.half;
    const float distance = glm::length(glm::max(glm::abs(eye - centre) - half, glm::vec3(0.0f)));
    const int cells = gridCells(mesh, Detail::Full);
    const float cell = 2.0f * std::max(half.x, half.z) / static_cast<float>(cells);
    const float fd = distance * fogDensity;
    const float pixels = cell * pixelsPerUnit / std::max(distance, 1.0f) * std::exp(-fd * fd);
    // The coarsest detail whose cells stay small enough.
    constexpr float kMost = 24.0f;
    for (int d = static_cast<int>(Detail::Count) - 1; d > 0; --d)
        if (pixels * static_cast<float>(cells / gridCells(mesh, static_cast<Detail>(d))) <= kMost)
            return static_cast<Detail>(d);
    return Detail::Full;
}

// How far the waves move the water's surface up or down (the scene shader's three
// swells, engine/backends/gles/gles_shaders.h: 0.45 + 0.3 + 0.6).
constexpr float kWaveHeight = 1.35f;

// Whether any of a part could show: its mesh's box, moved by `transform`, lies in a
// sphere that reaches into the view and, for a lit part, nearer than `fogEnd`, where the
// fog leaves less than 1/1024 of a colour (the water's colour fades into the fog like a
// lit part's, and its waves reach a little further). Glowing parts never fade fully into
// the fog, so only the view culls those.
bool partSeen(const glm::mat4& transform, const MeshBox& box, Material material, const Frustum& frustum,
              glm::vec3 eye, float fogEnd) {
    const glm::vec3 centre(transform * glm::vec4(box.centre, 1.0f));
    const float radius = glm::length(glm::vec3(transform[0])) * box.half.x +
                         glm::length(glm::vec3(transform[1])) * box.half.y +
                         glm::length(glm::vec3(transform[2])) * box.half.z +
                         (material == Material::Water ? kWaveHeight : 0.0f);
    if (material != Material::Glow && glm::length(centre - eye) - radius > fogEnd) return false;
    return frustum.sees(centre, radius);
}

// The band a model is drawn in as its joined parts (engine/render/model_join.h), or -1
// where it is drawn by its parts (a model without a join, or joins switched off). Its
// size on screen counts as much as the fog leaves of it: detail the fog hides is not
// drawn. Near (the eye within its reach), the nearest band.
int joinedBand(const Model& model, float scale, float depth, float distance, float fogDensity,
               float pixelsPerUnit) {
    const float radius = model.radius * scale;
    if (!model.joined || !joinsDrawn()) return -1;
    if (depth <= radius) return 0;
    const float fd = std::max(distance - radius, 0.0f) * fogDensity;
    return static_cast<int>(joinBand(radius * pixelsPerUnit / depth * std::exp(-fd * fd)));
}

DrawPose poseOf(const GameObject& o, const TransformHistory* history, float alpha) {
    return history ? history->pose(o, alpha) : currentPose(o);
}

// The idle life of the creature `o`'s model belongs to: its own model's, else, for a
// part of a creature (a dolphin's bubbles), that of the first model of its owner or
// of the owner's children that has one.
const IdleLife& idleLifeOf(const GameObject& o, const GameObject& owner, const Model& own) {
    static const IdleLife none;
    if (own.idle.any() || &owner == &o) return own.idle;
    const auto lifeAt = [](const GameObject& g) -> const IdleLife* {
        const Renderer* r = g.getComponent<Renderer>();
        if (!r) return nullptr;
        const IdleLife& life = r->shape.model().idle;
        return life.any() ? &life : nullptr;
    };
    if (const IdleLife* life = lifeAt(owner)) return *life;
    for (int i = 0; i < owner.childCount(); ++i)
        if (const IdleLife* life = lifeAt(*owner.child(i))) return *life;
    return none;
}

// How far from its pose an object living by `life` (its own owner) can wander: its
// centre moves by the drift and the bob, turned and scaled by its pose (the turn is
// about its own origin). A little more, for the rounding of the matrices that place it.
float idleReach(const IdleLife& life, float scale, glm::vec3 at) {
    const float wander = std::sqrt(2.0f * life.drift * life.drift + life.bob * life.bob) * scale;
    return wander + 1e-4f * (1.0f + std::abs(at.x) + std::abs(at.y) + std::abs(at.z));
}

void setLight(SceneView& v) {
    if (v.underwater) {
        const float depth = std::clamp((v.waterLevel - v.eye.y) / 80.0f, 0.0f, 1.0f);
        v.fogColor = glm::mix(glm::vec3(0.06f, 0.32f, 0.42f), glm::vec3(0.01f, 0.08f, 0.16f), depth);
        v.clearColor = v.fogColor;
        v.fogDensity = 0.012f;
        v.sunColor = glm::vec3(0.85f, 0.95f, 1.0f) * (1.0f - 0.5f * depth);
        v.ambient = glm::vec3(0.22f, 0.36f, 0.42f);
        v.waterColor = v.fogColor;
    } else {
        v.clearColor = glm::vec3(0.55f, 0.75f, 0.92f);
        v.fogColor = glm::vec3(0.7f, 0.82f, 0.9f);
        v.fogDensity = 0.0025f;
        v.sunColor = glm::vec3(1.0f, 0.97f, 0.9f);
        v.ambient = glm::vec3(0.35f, 0.4f, 0.45f);
        // Coastal water over sand seen from above: teal, turning deep blue-green.
        v.waterColor = glm::vec3(0.04f, 0.27f, 0.34f);
    }
    v.sunDirection = glm::normalize(glm::vec3(0.35f, 1.0f, 0.25f));
}

// Empties `v` for a new frame, its lists keeping their storage.
void reset(SceneView& v) {
    std::vector<DrawItem> opaque = std::move(v.opaque), translucent = std::move(v.translucent),
                          unsorted = std::move(v.unsorted);
    std::vector<ObjectId> owners = std::move(v.owners);
    std::vector<SceneView::DepthKey> keys = std::move(v.depthKeys);
    std::vector<SceneView::Drawable> drawables = std::move(v.drawables);
    v = SceneView{};
    drawables.clear();
    v.drawables = std::move(drawables);
    opaque.clear();
    translucent.clear();
    unsorted.clear();
    owners.clear();
    keys.clear();
    v.opaque = std::move(opaque);
    v.translucent = std::move(translucent);
    v.unsorted = std::move(unsorted);
    v.owners = std::move(owners);
    v.depthKeys = std::move(keys);
}

// Back to front; parts at the same depth keep the order they were listed in.
void sortBackToFront(SceneView& v) {
    for (size_t i = 0; i < v.translucent.size(); ++i)
        v.depthKeys.push_back({v.translucent[i].viewDepth, static_cast<uint32_t>(i)});
    std::sort(v.depthKeys.begin(), v.depthKeys.end(),
              [](const SceneView::DepthKey& a, const SceneView::DepthKey& b) {
                  return a.depth > b.depth || (!(b.depth > a.depth) && a.index < b.index);
              });
    v.unsorted.swap(v.translucent);
    for (const SceneView::DepthKey& k : v.depthKeys) v.translucent.push_back(v.unsorted[k.index]);
}

bool isWater(const Renderer& r) {
    static const Model* const water = &modelFor("water_surface");
    return &r.shape.model() == water;
}

}  // namespace

void buildSceneView(const World& world, const TransformHistory* history, float alpha, glm::ivec2 size,
                    SceneView& v) {
    reset(v);
    v.time = static_cast<float>(world.time().time());
    // One pass over the objects: the water's height, the camera, and what may be drawn.
    bool waterFound = false;
    const Camera* cam = nullptr;
    for (const GameObject* o : world.objectSlots()) {
        if (!o || !o->activeInHierarchy()) continue;
        if (const Renderer* r = o->getComponent<Renderer>(); r && r->enabled()) {
            if (!waterFound && isWater(*r)) {
                v.waterLevel = poseOf(*o, history, alpha).position.y;
                waterFound = true;
            }
            if (r->color.a > 0.0f) v.drawables.push_back({o, r});
        }
        const Camera* c = o->getComponent<Camera>();
        if (c && c->enabled() && (!cam || c->depth < cam->depth)) cam = c;
    }
    if (!cam) {
        setLight(v);
        return;
    }
    v.hasCamera = true;
    const DrawPose cp = poseOf(cam->gameObject(), history, alpha);
    v.eye = cp.position;
    const glm::vec3 forward = cp.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = cp.rotation * glm::vec3(0, 1, 0);
    v.view = glm::lookAtLH(v.eye, v.eye + forward, up);
    v.projection = cameraProjection(*cam, size);
    v.underwater = v.eye.y < v.waterLevel;
    setLight(v);
    const Frustum frustum(v.projection * v.view);
    const float pixelsPerUnit = v.projection[1][1] * 0.5f * static_cast<float>(size.y);
    // exp(-(d * density)^2) < 1/1024 beyond this distance.
    const float fogEnd = std::sqrt(std::log(1024.0f)) / std::max(v.fogDensity, 1e-6f);

    for (const auto [o, r] : v.drawables) {
        const Model& model = r->shape.model();
        const bool placesMade = model.partPlaces.size() == model.parts.size();
        const DrawPose pose = poseOf(*o, history, alpha);
        const float scale =
            std::max({std::abs(pose.scale.x), std::abs(pose.scale.y), std::abs(pose.scale.z)});
        const GameObject& mover = motionOwner(*o);
        const IdleLife& life = idleLifeOf(*o, mover, model);
        if (&mover == o &&
            !frustum.sees(pose.position, model.radius * scale + idleReach(life, scale, pose.position))) {
            // Out of view wherever its idle life takes it: its motion is not worked out.
            ++v.objectsCulled;
            continue;
        }
        const MotionState motion = motionOf(*o, world, life);
        glm::mat4 placed = pose.matrix();
        if (motion.drift != glm::vec3(0.0f) || motion.turn != 0.0f) {
            // The creature lives about its owner's place: every model of it moves in step.
            if (&mover == o) {
                placed = placed * idleMotion(motion);
            } else {
                const glm::mat4 at = poseOf(mover, history, alpha).matrix();
                placed = at * idleMotion(motion) * glm::inverse(at) * placed;
            }
        }
        const glm::vec3 centre(placed[3]);
        if (!frustum.sees(centre, model.radius * scale)) {
            ++v.objectsCulled;
            continue;
        }
        ++v.objectsDrawn;
        v.owners.push_back(o->id());
        const auto owner = static_cast<uint32_t>(v.owners.size());
        const glm::mat4 base = placed * bodyMotion(motion);
        glm::vec4 paint{r->color.r, r->color.g, r->color.b, r->color.a};
        // A colour given beyond 1 (a hunter's beam that has seen the shark is red 255) is
        // drawn at its hue, not blown out.
        if (const float top = std::max({paint.r, paint.g, paint.b}); top > 1.0f)
            paint = {glm::vec3(paint) / top, paint.a};
        const float depth = (v.view * glm::vec4(centre, 1.0f)).z;
        const float distance = glm::length(centre - v.eye);
        const int band =
            paint.a >= 0.999f ? joinedBand(model, scale, depth, distance, v.fogDensity, pixelsPerUnit) : -1;
        const bool joined = band >= 0;
        if (joined && distance - model.radius * scale <= fogEnd) {
            DrawItem item;
            item.join = static_cast<int16_t>(model.index);
            item.band = static_cast<uint8_t>(band);
            item.swing = swingOf(motion);
            item.transform = base;
            item.mirrored = glm::determinant(glm::mat3(base)) < 0.0f;
            item.color = paint;
            item.owner = owner;
            item.viewDepth = depth;
            v.opaque.push_back(item);
        }
        for (size_t i = 0; i < model.parts.size(); ++i) {
            const ModelPart& p = model.parts[i];
            if (joined && joinsPart(p)) continue;
            DrawItem item;
            item.mesh = p.mesh;
            item.material = p.material;
            item.transform =
                base * (placesMade ? partMatrix(p, model.partPlaces[i], motion) : partMatrix(p, motion));
            if (!partSeen(item.transform, meshBox(p.mesh), p.material, frustum, v.eye, fogEnd)) {
                ++v.partsCulled;
                continue;
            }
            item.detail = gridCells(p.mesh, Detail::Full) > 0
                              ? gridDetail(item.transform, p.mesh, v.eye, v.fogDensity, pixelsPerUnit)
                              : detailFor(item.transform, v.view, pixelsPerUnit);
            item.mirrored = glm::determinant(glm::mat3(item.transform)) < 0.0f;
            item.color = p.paint == Paint::Body ? glm::vec4(glm::vec3(paint) * p.color, paint.a)
                                                : glm::vec4(p.color, paint.a);
            item.color.a *= p.alpha;
            item.owner = owner;
            // The water is one sheet over everything: it goes first among the translucent parts.
            item.viewDepth = p.material == Material::Water ? 1e30f : depth;
            if (p.material == Material::Lit && item.color.a >= 0.999f)
                v.opaque.push_back(item);
            else
                v.translucent.push_back(item);
        }
    }
    sortBackToFront(v);
}

}  // namespace eng
