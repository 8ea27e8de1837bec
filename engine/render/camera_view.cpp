#include "engine/render/camera_view.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include "engine/core/camera.h"
#include "engine/core/steady_math.h"
#include "engine/core/world.h"

namespace eng {

const Camera* viewingCamera(const World& world) {
    const Camera* best = nullptr;
    for (GameObject* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        const Camera* c = o->getComponent<Camera>();
        if (c && c->enabled() && (!best || c->depth < best->depth)) best = c;
    }
    return best;
}

const Camera* viewingCamera(const std::vector<CompRef<Camera>>& cameras) {
    const Camera* best = nullptr;
    for (const CompRef<Camera>& ref : cameras) {
        const Camera* c = ref.get();
        if (c && c->gameObject().activeInHierarchy() && c->enabled() && (!best || c->depth < best->depth))
            best = c;
    }
    return best;
}

glm::mat4 cameraProjection(const Camera& camera, glm::ivec2 size) {
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    const float nearPlane = std::max(camera.nearPlane, 0.01f);
    const float farPlane = std::max(camera.farPlane, nearPlane * 2.0f);
    // glm::perspectiveLH_NO with a tangent that is the same in every build: the markers
    // pinned to victims on screen are placed through it.
    const float tanHalf = steadyTan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) / 2.0f);
    glm::mat4 p(0.0f);
    p[0][0] = 1.0f / (aspect * tanHalf);
    p[1][1] = 1.0f / tanHalf;
    p[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    p[2][3] = 1.0f;
    p[3][2] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    return p;
}

CameraView cameraView(const Camera* cam, glm::ivec2 size) {
    CameraView v;
    if (!cam) return v;
    const GameObject& o = cam->gameObject();
    v.found = true;
    v.eye = o.position();
    const glm::mat4 view = glm::lookAtLH(v.eye, v.eye + o.forward(), o.up());
    v.viewProjection = cameraProjection(*cam, size) * view;
    return v;
}

glm::vec2 toScreen(const CameraView& view, glm::vec2 size, glm::vec3 point, bool& inFront) {
    const glm::vec4 clip = view.viewProjection * glm::vec4(point, 1.0f);
    inFront = clip.w > 1e-4f;
    // Behind the camera a division by w would flip both axes; by |w| keeps the side, and
    // such a point is pushed far off the screen, below it when straight behind.
    const float w = std::max(std::abs(clip.w), 1e-4f);
    glm::vec2 ndc{clip.x / w, clip.y / w};
    if (!inFront) ndc = glm::length(ndc) > 1e-3f ? ndc * 1e3f : glm::vec2(0.0f, -1e3f);
    return (ndc * 0.5f + 0.5f) * size;
}

}  // namespace eng
