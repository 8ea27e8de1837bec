/*
 * Keeps two tick records of poses and blends between them for drawing. Each capture pushes the
 * previous record back by one, so it must run once per tick; a second call in the same tick would
 * make both records equal and stop the blending.
 */
#include "engine/render/transform_history.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/scene_components.h"

namespace eng {

glm::mat4 DrawPose::matrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

DrawPose currentPose(const GameObject& object) {
    return DrawPose{object.position(), object.rotation(), object.lossyScale()};
}

void TransformHistory::capture(const World& world) {
    // Hands over the last record without copying; the clear then drops the one from two ticks ago.
    older_.swap(newer_);
    newer_.clear();
    for (GameObject* o : world.objects()) {
        if (!o->activeInHierarchy()) continue;
        if (!o->getComponent<Renderer>() && !o->getComponent<Camera>()) continue;
        newer_[key(o->id())] = currentPose(*o);
    }
}

void TransformHistory::clear() {
    older_.clear();
    newer_.clear();
}

DrawPose TransformHistory::pose(const GameObject& object, float alpha) const {
    const auto n = newer_.find(key(object.id()));
    if (n == newer_.end()) return currentPose(object);
    const auto o = older_.find(key(object.id()));
    if (o == older_.end()) return n->second;
    const DrawPose& a = o->second;
    const DrawPose& b = n->second;
    // A jump of 10 units shows the new pose at once, rotation and scale included, instead of
    // sliding across.
    if (glm::distance(a.position, b.position) > kTeleportDistance) return b;
    DrawPose p;
    p.position = glm::mix(a.position, b.position, alpha);
    p.rotation = glm::slerp(a.rotation, b.rotation, alpha);
    p.scale = glm::mix(a.scale, b.scale, alpha);
    return p;
}

}  // namespace eng
