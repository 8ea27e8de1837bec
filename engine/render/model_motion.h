// Clip-driven motion of a model: what its object's Animation (or Animator) is
// playing decides how the model's parts move this frame.
//
// - a swim clip ("Swim", "swim2", "Up", "Down", "jump", ...) sways the tail once per
//   clip length of clip time, so a faster clip beats the tail faster;
// - an attack clip ("attack", "Attack", "bite") opens the jaw and closes it again;
// - "die" (or "dead", "death") rolls the model belly-up over the clip;
// - "idle", or no clip at all, drifts: a slow tail and a gentle bob.
//
// Motion only reads the world; it never changes a clip or a transform.
#pragma once

#include <glm/mat4x4.hpp>

#include "engine/render/model.h"

namespace eng {

class GameObject;
class World;

enum class MotionKind { Idle, Swim, Attack, Die };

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
