// Clip-driven motion of a model: what its object's Animation (or Animator) is
// playing decides how the model's parts move this frame, the clip's kind as the
// motion rules name it (engine/render/motion_rules.h):
//
// - a swim clip sways the tail once per clip length of clip time, so a faster clip
//   beats the tail faster;
// - an attack clip opens the jaw and closes it again;
// - a die clip rolls the model belly-up over the clip, and keeps it there;
// - an idle clip, or no clip at all, drifts: a slow tail and a gentle bob.
//
// Motion only reads the world; it never changes a clip or a transform.
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/render/model.h"
#include "engine/render/motion_rules.h"

namespace eng {

class GameObject;
class World;

struct MotionState {
    MotionKind kind = MotionKind::Idle;
    float phase = 0.0f;     // radians of the tail beat
    float progress = 0.0f;  // 0..1 through a one-off clip (attack, die)
    float beat = 0.3f;      // tail sway amplitude, radians
    float bob = 0.0f;       // world units of drift up and down
};

// The motion of `object`'s model: from the Animation or Animator on the object or
// its nearest ancestor, else idle drift paced by game time.
MotionState motionOf(const GameObject& object, const World& world);

// Model-space transform of the whole model (roll when dying, bob when idle).
glm::mat4 bodyMotion(const MotionState& motion);
// Model-space transform of one part, its role applied about its pivot.
glm::mat4 partMatrix(const ModelPart& part, const MotionState& motion);

}  // namespace eng
