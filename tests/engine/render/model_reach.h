// How far a model's parts reach from its origin, for checking its bounding sphere.
#pragma once

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/mesh.h"
#include "engine/render/model.h"
#include "engine/render/model_motion.h"

namespace tbtest {

// The farthest any vertex of `m` reaches from its origin at rest, mid tail beat
// and with the jaw wide open.
inline float farthestReach(const eng::Model& m) {
    eng::MotionState still, beating, biting;
    beating.kind = eng::MotionKind::Swim;
    beating.phase = 1.5708f;
    beating.beat = 0.4f;
    biting.kind = eng::MotionKind::Attack;
    biting.progress = 0.5f;
    float farthest = 0.0f;
    for (const eng::MotionState& motion : {still, beating, biting})
        for (const eng::ModelPart& p : m.parts) {
            const glm::mat4 t = eng::partMatrix(p, motion);
            for (const eng::Vertex& v : eng::sharedMesh(p.mesh).vertices)
                farthest = std::max(farthest, glm::length(glm::vec3(t * glm::vec4(v.position, 1.0f))));
        }
    return farthest;
}

}  // namespace tbtest
