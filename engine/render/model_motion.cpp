/*
 * Turns an object's playing clip and the game time into a MotionState, and that state into
 * matrices. motionOf reads the clip from the object's owner, sets the pose for its kind, then may
 * let the idle life overwrite it. partMatrix moves one part inside the model, bodyMotion the whole
 * model, and idleMotion the creature in its owner's space. No pose is kept from frame to frame:
 * each is worked out anew from the clip time and the clock.
 */
#include "engine/render/model_motion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/animation.h"
#include "engine/core/transform_math.h"
#include "engine/core/world.h"
#include "engine/render/scene_components.h"

namespace eng {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

MotionKind kindOfClip(const std::string& clip) { return MotionRules::global().kindOf(clip); }

// A fixed per-object offset so a crowd of the same model does not move in step.
float objectPhase(const GameObject& o) { return 2.39996f * static_cast<float>(o.id().index % 97u); }

// The fins at the row's beat (each model of the creature with its own offset, as
// before); the creature's wander and turn in step, from its owner's offset. The
// wander is two slow sways across each other, so it never retraces a line.
void liveIdle(MotionState& m, const IdleLife& life, float t, float own, float whole) {
    m.phase = life.beatPace * kTwoPi * t + own;
    m.beat = life.beat;
    // The bob now travels in drift.y; leaving the one motionOf set for an idle clip would lift the
    // model twice.
    m.bob = 0.0f;
    const float drift = life.driftPace * kTwoPi * t + whole;
    m.drift = glm::vec3(life.drift * std::sin(drift), life.bob * std::sin(1.1f * t + whole),
                        life.drift * std::sin(0.71f * drift + 1.3f));
    m.turn = life.turn * std::sin(life.turnPace * kTwoPi * t + 0.5f * whole);
}

}  // namespace

const GameObject& motionOwner(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->getComponent<Animation>() || o->getComponent<Animator>()) return *o;
    return object;
}

MotionState motionOf(const GameObject& object, const World& world, const IdleLife& life) {
    const float t = static_cast<float>(world.time().time());
    const float own = objectPhase(object);
    MotionState m;
    const GameObject& owner = motionOwner(object);
    const Animation* anim = owner.getComponent<Animation>();
    const Animator* animator = owner.getComponent<Animator>();
    static const std::string noClip;
    const std::string* clip = &noClip;  // read in place: this runs for every model every frame
    float clipTime = 0.0f, length = 1.0f;
    if (anim && anim->isPlaying()) {
        clip = &anim->currentClip();
        clipTime = anim->clipTime();
        // The floor keeps the divisions by length below finite for a clip of no length.
        length = std::max(anim->clipLength(*clip), 1e-3f);
    } else if (anim && kindOfClip(anim->currentClip()) == MotionKind::Die) {
        // A finished "die" stays belly-up.
        clip = &anim->currentClip();
        // Equal values give a progress of 1, which bodyMotion turns into the full half roll.
        clipTime = length = 1.0f;
    } else if (animator && animator->currentState()) {
        // The state's name, not a clip's, picks the kind here, and its time is game time wrapped
        // at its length: a 2 s state at t = 7 stands at 1 s.
        clip = &animator->currentState()->name;
        length = std::max(animator->currentStateLength(), 1e-3f);
        clipTime = std::fmod(t, length);
    }
    m.kind = anim || animator ? kindOfClip(*clip) : MotionKind::Swim;
    switch (m.kind) {
        case MotionKind::Swim:
            if (anim || animator) {
                m.phase = kTwoPi * clipTime / length + own;
            } else {
                m.phase = 1.6f * kTwoPi * t + own;  // unanimated fish keep swimming
            }
            m.beat = 0.32f;
            break;
        case MotionKind::Attack:
            m.progress = std::clamp(clipTime / length, 0.0f, 1.0f);
            m.phase = 2.0f * kTwoPi * m.progress + own;
            m.beat = 0.4f;
            break;
        case MotionKind::Die:
            m.progress = std::clamp(clipTime / length, 0.0f, 1.0f);
            // No beat holds tails, flukes and limbs at rest, whatever the phase.
            m.beat = 0.0f;
            break;
        case MotionKind::Idle:
            m.phase = 0.6f * kTwoPi * t + own;
            m.beat = 0.12f;
            m.bob = 0.12f * std::sin(1.1f * t + own);
            break;
    }
    // Runs after the switch because it replaces the phase, beat and bob set there. The second test
    // takes in creatures with no clip component, whose kind is Swim.
    if (life.any() && (m.kind == MotionKind::Idle || (!anim && !animator))) {
        const PathFollower* path = owner.getComponent<PathFollower>();
        // The wander's offset comes from the owner's id, so all models under one owner drift and
        // turn together while their fins keep their own offsets.
        if (!path || !path->enabled()) liveIdle(m, life, t, own, objectPhase(owner));
    }
    return m;
}

glm::mat4 idleMotion(const MotionState& m) {
    // The turn applies before the drift, so turning never swings the creature round the place it
    // drifts about.
    glm::mat4 out = glm::translate(glm::mat4(1.0f), m.drift);
    return m.turn != 0.0f ? glm::rotate(out, m.turn, glm::vec3(0, 1, 0)) : out;
}

glm::mat4 bodyMotion(const MotionState& m) {
    glm::mat4 out = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, m.bob, 0.0f));
    if (m.kind == MotionKind::Die) {
        // Eases the roll in and out: progress 0.25 gives 0.156, about 28 degrees, and 0.5 gives
        // 90.
        const float s = m.progress * m.progress * (3.0f - 2.0f * m.progress);
        out = glm::rotate(out, glm::pi<float>() * s, glm::vec3(0, 0, 1));
    }
    return out;
}

glm::mat4 partPlace(const ModelPart& p) {
    const glm::mat4 local =
        glm::translate(glm::mat4(1.0f), p.offset) * glm::mat4_cast(eulerToQuat(p.rotation));
    return glm::scale(local, p.size);
}

glm::mat4 partMatrix(const ModelPart& p, const MotionState& m) { return partMatrix(p, partPlace(p), m); }

// The angles and their order here are matched by swingOf and swingVertex in model_join.cpp; change
// them together, or joined models will move differently from ones drawn by parts.
glm::mat4 partMatrix(const ModelPart& p, const glm::mat4& local, const MotionState& m) {
    if (p.role == PartRole::Still) return local;
    glm::mat4 turn(1.0f);
    const float wave = std::sin(m.phase + p.phase);
    switch (p.role) {
        case PartRole::Still:
            return local;
        case PartRole::Tail:
            turn = glm::rotate(turn, m.beat * wave, glm::vec3(0, 1, 0));
            break;
        case PartRole::Flukes:
            turn = glm::rotate(turn, m.beat * wave, glm::vec3(1, 0, 0));
            break;
        case PartRole::Limb:
            turn = glm::rotate(turn, 1.2f * m.beat * wave, glm::vec3(1, 0, 0));
            break;
        case PartRole::Jaw: {
            // Shut at both ends of the clip and widest halfway, at 0.6 radians.
            const float open = m.kind == MotionKind::Attack ? std::sin(glm::pi<float>() * m.progress) : 0.0f;
            turn = glm::rotate(turn, 0.6f * open, glm::vec3(1, 0, 0));
            break;
        }
        case PartRole::Weed:
            turn = glm::rotate(turn, 0.15f * std::sin(0.5f * m.phase + p.phase), glm::vec3(0, 0, 1));
            turn = glm::rotate(turn, 0.1f * std::cos(0.4f * m.phase + p.phase), glm::vec3(1, 0, 0));
            break;
    }
    // The pivot is in model space, so the part is placed first and then turned about it.
    return glm::translate(glm::mat4(1.0f), p.pivot) * turn * glm::translate(glm::mat4(1.0f), -p.pivot) *
           local;
}

}  // namespace eng
