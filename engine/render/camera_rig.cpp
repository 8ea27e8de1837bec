/*
 * Turns two target-relative offsets into world points each tick, easing the object towards the
 * first and then aiming it at the second without smoothing.
 */
#include "engine/render/camera_rig.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/steady_math.h"

namespace eng {

glm::vec3 CameraRig::place(glm::vec3 local) const {
    // Callers must check target first.
    const GameObject* t = target.get();
    glm::vec3 ahead = t->forward();
    ahead.y = 0.0f;
    // A target facing straight up or down has no level heading, and normalizing zero would give
    // NaN.
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    const glm::vec3 right{ahead.z, 0.0f, -ahead.x};
    return t->position() + right * local.x + glm::vec3(0, local.y, 0) + ahead * local.z;
}

glm::vec3 CameraRig::wantedPosition() const { return target ? place(offset) : gameObject().position(); }

void CameraRig::onLiveChanged(bool live) {
    if (live) snap_ = true;
}

void CameraRig::engineTick(float gameDt, float) {
    if (!target) return;
    GameObject& cam = gameObject();
    const glm::vec3 wanted = place(offset);
    if (snap_ || followRate <= 0.0f) {
        cam.setPosition(wanted);
        snap_ = false;
    } else {
        // At rate 6, a 0.1 s tick closes about 45% of the gap.
        const float k = 1.0f - steadyExp(-followRate * gameDt);
        cam.setPosition(cam.position() + (wanted - cam.position()) * k);
    }
    cam.lookAt(place(lookOffset));
}

}  // namespace eng
