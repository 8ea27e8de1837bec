/*
 * Turns trigger contacts of the shark into single react() calls: PreyReaction passes colliders to
 * inside_, and its subclasses supply the reaction. The swimmer and the dolphin look up their
 * Animator and PathFollower in start(), and react() uses those stored references. Health gains are
 * given only in endless levels and go through health::add, while the fish and scuba reactions just
 * play a clip on the player.
 */
#include "game/creatures/prey_reactions.h"

#include "engine/core/class_builder.h"

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/scene_components.h"
#include "game/core/creature_tags.h"
#include "game/core/levels.h"
#include "game/creatures/health_bar.h"

namespace game {

namespace {

// Gives null both for an empty reference and for an object without a T. startSwimming() tests its
// two pointers separately, so prey with just one of the components still does that half.
template <class T>
T* componentOn(const eng::ObjectRef& object) {
    eng::GameObject* o = object.get();
    return o ? o->getComponent<T>() : nullptr;
}

void startSwimming(eng::Animator* anim, eng::PathFollower* path) {
    if (anim) anim->setBool("IsSwim", true);
    if (path) path->setEnabled(true);
}

bool inSurvival(eng::World& world) { return levels::isEndless(world.loadedSceneName()); }

}  // namespace

void PreyReaction::onTriggerEnter(eng::Collider& other) {
    if (inside_.enter(other)) react();
}

// Exits have to be passed on, or the shark would count as still inside and its next entry would
// bring no reaction.
void PreyReaction::onTriggerExit(eng::Collider& other) { inside_.leave(other); }

void PreyReaction::onDisable() { inside_.clear(); }

void SwimerDetection::start() {
    anim = componentOn<eng::Animator>(Swimmer);
    script = componentOn<eng::PathFollower>(Swimmer);
}

void SwimerDetection::react() { startSwimming(anim.get(), script.get()); }

void DolphinDetection::start() {
    anim = componentOn<eng::Animator>(Dolphin);
    script = componentOn<eng::PathFollower>(Dolphin);
}

// The tag check guards only the swimming; the gain and the hiding depend on the level alone.
void DolphinDetection::react() {
    if (gameObject().root().tag() == tags::kDolphin) startSwimming(anim.get(), script.get());
    if (inSurvival(world())) startSequence(Incresehealth());
}

eng::Sequence DolphinDetection::Incresehealth() {
    eng::World& w = world();
    if (eng::Slider* bar = healthbar.get()) {
        // A bar at 95 ends at 100, one at 99 stays there, and one at 0 is not revived.
        if (bar->value > 0.0f && bar->value < kGainBelow) health::add(*bar, kGain);
    } else {
        w.log().warnOnce("DolphinDetection|healthbar", "DolphinDetection: no health bar slider is set");
    }
    eng::GameObject* dolphin = Dolphin.get();
    // The gain above has already been given by this point, so it does not depend on Dolphin being
    // set.
    if (!dolphin) co_return;
    eng::GameObject& root = dolphin->root();
    eng::GameObject* first = root.child(0);
    eng::GameObject* second = root.child(1);
    w.log().write("This transform before spawn... " + (first ? first->name() : std::string("null")));
    w.log().write("This transform before spawn... " + (second ? second->name() : std::string("null")));
    dolphin->setActive(true);
    if (first) first->setActive(false);
    if (second) second->setActive(false);
    // Matters when Dolphin is itself one of the two children just hidden: it is switched back on.
    dolphin->setActive(true);
    const eng::Animator* animator = anim.get();
    co_await eng::Wait{animator ? animator->currentStateLength() : 0.0f};
}

void FishAttackByShark::react() { creatures::playClip(player.get(), "Attack"); }

void ScubaAttackByShark::react() { creatures::playClip(player.get(), "Attack"); }

// Unlike the dolphin's gain, this one does not look at the current value: 0 becomes 10, and 95
// becomes 100.
void BoatManDestruction::react() {
    if (!inSurvival(world())) return;
    if (eng::Slider* bar = healthSlider.get())
        health::add(*bar, kGain);
    else
        world().log().warnOnce("BoatManDestruction|healthSlider",
                               "BoatManDestruction: no health bar slider is set");
}

void describeClass(eng::ClassBuilder<SwimerDetection>& b) { TB_FIELDS(b, Swimmer, anim, script); }
void describeClass(eng::ClassBuilder<DolphinDetection>& b) {
    TB_FIELDS(b, Dolphin, healthbar, anim, script);
    TB_OPS(b, Incresehealth);
}
void describeClass(eng::ClassBuilder<FishAttackByShark>& b) { TB_FIELDS(b, player); }
void describeClass(eng::ClassBuilder<ScubaAttackByShark>& b) { TB_FIELDS(b, player); }
void describeClass(eng::ClassBuilder<BoatManDestruction>& b) { TB_FIELDS(b, healthSlider); }

}  // namespace game
