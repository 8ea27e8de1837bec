/*
 * Chooses between chasing, biting and idling on each tick from the distance to tr_Player. Bites
 * are queued in bites_ while the player is in range, and those that have come due are landed
 * through land() at the end of the tick. The gate `once` is shared: land() closes it after a hit,
 * and the SetOnce() sequence flips it whichever way it stands.
 */
#include "game/creatures/rival_detection.h"

#include "engine/core/class_builder.h"

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/levels.h"
#include "game/creatures/creature_support.h"
#include "game/creatures/health_bar.h"

namespace game {

void DetectionScript::start() {
    speed = kStartSpeed;
    startSequence(SetOnce());
}

eng::Sequence DetectionScript::SetOnce() {
    // One sequence that waits again after each flip: the same as starting a new
    // SetOnce after each, without a new sequence every 5 s.
    for (;;) {
        co_await eng::Wait{kToggleSeconds};
        // A flip, not a reset. A hit landing at 4 s closes the gate and the flip at 5 s opens it;
        // with no hit by then, the same flip closes it until 10 s.
        once = !once;
    }
}

void DetectionScript::update() {
    eng::GameObject* player = tr_Player.get();
    if (!player) return;
    eng::World& w = world();
    eng::GameObject& self = gameObject();
    const float d = eng::distance(player->position(), self.position());
    eng::GameObject* model = Attackshark.get();
    eng::GameObject* aim = target.get();
    // With enemy_distance at 30, a player 40 units away matches no branch, so the rival neither
    // moves nor changes its clip.
    if (d > kBiteRange && d <= enemy_distance) {
        creatures::backToFirstStage({s1, s2, s3, s4});
        if (aim) creatures::faceFlat(self, aim->position(), xOffset);
        // Comes after the turn, so the step follows the new heading; without a target it follows
        // the old one.
        self.translate(self.forward() * (speed * w.time().deltaTime()), eng::Space::World);
        creatures::playClip(model, "Swim");
    } else if (d <= kBiteRange) {
        if (aim) creatures::faceFlat(self, aim->position(), xOffset);
        if (model)
            if (auto* anim = model->getComponent<eng::Animation>(); anim && anim->isPlaying("Swim"))
                anim->stop();
        bites_.push(w.time().time() + kBiteSeconds);
        creatures::playClip(model, "Attack");
    } else if (d > kIdleBeyond) {
        creatures::playClip(model, "idle");
    }
    // Staying in range from 10 s on queues a bite per frame, and these come due from 13 s on; the
    // gate keeps them from all costing health.
    const int due = bites_.takeDue(w.time().time());
    for (int i = 0; i < due; ++i) {
        land();
        // Further bites due in the same frame find the gate shut; only an empty bar
        // still makes them ask for the failed dialog.
        eng::Slider* bar = Healthbar.get();
        if (i + 1 < due && bar && bar->value > 0.0f) break;
    }
}

void DetectionScript::onDisable() { bites_.clear(); }

void DetectionScript::land() {
    eng::World& w = world();
    eng::Slider* bar = Healthbar.get();
    if (!bar) {
        w.log().warnOnce("DetectionScript|Healthbar", "DetectionScript: no health bar slider is set");
        return;
    }
    if (bar->value > 0.0f) {
        const levels::Level* level = levels::find(w.loadedSceneName());
        const float change = level ? level->rivalBite : 0.0f;
        // A level without bite damage returns here with the gate untouched.
        if (change == 0.0f || once) return;
        once = true;
        health::add(*bar, change);
    } else {
        health::requestLevelFail(w);
    }
}

eng::Sequence DetectionScript::dcresehealth() {
    co_await eng::Wait{kBiteSeconds};
    land();
}

void describeClass(eng::ClassBuilder<DetectionScript>& b) {
    TB_FIELDS(b, speed, target, xOffset, Attackshark, enemy_distance, tr_Player, Healthbar, s1, s2, s3, s4,
              once);
    TB_OPS(b, SetOnce, dcresehealth);
}

}  // namespace game
