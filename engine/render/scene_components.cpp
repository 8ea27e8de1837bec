/*
 * Caches the model a shape's name stands for, and moves path followers by spending each tick's
 * travel distance from point to point.
 */
#include "engine/render/scene_components.h"

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/render/model.h"

namespace eng {

const Model& ModelShape::model() const {
    if (!model_) model_ = &modelFor(name_);
    return *model_;
}

void PathFollower::engineTick(float gameDt, float) {
    if (points.empty() || speed <= 0.0f) return;
    GameObject& o = gameObject();
    float budget = speed * gameDt;
    glm::vec3 at = o.position();
    // Walk through as many points as this frame's distance reaches.
    for (int guard = 0; guard < static_cast<int>(points.size()) + 1 && budget > 0.0f; ++guard) {
        if (next_ >= static_cast<int>(points.size())) {
            if (!loop) break;
            next_ = 0;
        }
        const glm::vec3 target = points[static_cast<size_t>(next_)];
        const glm::vec3 to = target - at;
        const float dist = glm::length(to);
        // With budget 5 and points 2 then 4 further on, the first is reached and 3 of the 4
        // walked; dist exceeds a positive budget here, so it cannot be zero.
        if (dist > budget) {
            at += to / dist * budget;
            budget = 0.0f;
        } else {
            at = target;
            // Coinciding points cost nothing, so on a looping path of them only the guard ends the
            // walk.
            budget -= dist;
            ++next_;
        }
    }
    const glm::vec3 from = o.position();
    o.setPosition(at);
    if (faceAlong && glm::length(at - from) > 1e-6f) o.lookAt(at + (at - from));
}

}  // namespace eng
