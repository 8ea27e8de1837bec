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
// A creature whose model has an idle life (engine/render/model.h) lives by it while it
// idles (an idle clip, or nothing playing on it at all) and no path follower moves it:
// its fins beat as the row says, and the whole creature bobs, drifts about its place
// and turns to and fro about its own origin. Every model under the object that carries
// the creature's Animation or Animator (its "owner") moves with it, in step.
//
// Motion is paced by game time, so a paused game stands still. It only reads the
// world; it never changes a clip or a transform.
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
    // Idle life, in the owner's own space: where it has wandered (bob included) and
    // how far it has turned about its up axis, radians.
    glm::vec3 drift{0.0f};
    float turn = 0.0f;
};

// The object whose clip moves `object`'s model: the nearest of it and its ancestors
// with an Animation or Animator, else `object` itself.
const GameObject& motionOwner(const GameObject& object);

// The motion of `object`'s model: from the Animation or Animator on the object or
// its nearest ancestor, else idle drift paced by game time; `life` is the idle life
// of the creature the model belongs to.
MotionState motionOf(const GameObject& object, const World& world, const IdleLife& life = {});

// Owner-space transform of the idle life: drift, then the turn about the origin.
glm::mat4 idleMotion(const MotionState& motion);

// Model-space transform of the whole model (roll when dying, bob when idle).
glm::mat4 bodyMotion(const MotionState& motion);
// Model-space transform of one part, its role applied about its pivot.
glm::mat4 partMatrix(const ModelPart& part, const MotionState& motion);
// The same from the part's place worked out before (partPlace(part)).
glm::mat4 partMatrix(const ModelPart& part, const glm::mat4& place, const MotionState& motion);
// The part's offset, rotation and size: its transform before any motion.
glm::mat4 partPlace(const ModelPart& part);

}  // namespace eng
