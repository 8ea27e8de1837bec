/*
 * Keeps two tick records of world poses and blends between them for drawing. Each capture swaps
 * the records, so the newest becomes the older and the other buffer is refilled; pose then looks
 * the object up in both through find. Slot and generation together identify an object, which keeps
 * a reused slot from blending the poses of two different objects.
 */
#include "engine/render/transform_history.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/scene_components.h"

namespace eng {

glm::mat4 DrawPose::matrix() const {
    // Applied to a point, the scale comes first, then the rotation, then the translation.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

DrawPose currentPose(const GameObject& object) {
    return DrawPose{object.position(), object.rotation(), object.lossyScale()};
}

void TransformHistory::capture(const World& world) {
    older_.swap(newer_);
    // The swapped-in buffer still holds poses from two captures back; without this reset an object
    // skipped below would be found with a stale one.
    for (Entry& e : newer_) e.generation = 0;
    for (GameObject* o : world.objectSlots()) {
        if (!o || !o->activeInHierarchy()) continue;
        if (!o->getComponent<Renderer>() && !o->getComponent<Camera>()) continue;
        const ObjectId id = o->id();
        if (id.index >= newer_.size()) newer_.resize(id.index + 1);
        newer_[id.index] = {id.generation, currentPose(*o)};
    }
}

void TransformHistory::clear() {
    for (Entry& e : older_) e.generation = 0;
    for (Entry& e : newer_) e.generation = 0;
}

const DrawPose* TransformHistory::find(const std::vector<Entry>& record, ObjectId id) {
    if (id.index >= record.size()) return nullptr;
    const Entry& e = record[id.index];
    return e.generation != 0 && e.generation == id.generation ? &e.pose : nullptr;
}

DrawPose TransformHistory::pose(const GameObject& object, float alpha) const {
    const DrawPose* n = find(newer_, object.id());
    if (!n) return currentPose(object);
    const DrawPose* o = find(older_, object.id());
    if (!o) return *n;
    const DrawPose& a = *o;
    const DrawPose& b = *n;
    if (glm::distance(a.position, b.position) > kTeleportDistance) return b;
    DrawPose p;
    p.position = glm::mix(a.position, b.position, alpha);
    p.rotation = glm::slerp(a.rotation, b.rotation, alpha);
    p.scale = glm::mix(a.scale, b.scale, alpha);
    return p;
}

}  // namespace eng
