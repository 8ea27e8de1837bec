/*
 * Runs the player's side of a fight through flags that trigger contacts set and timed sequences
 * clear. PauseForAttack opens a window with IsAttack; a bite inside it raises AttackCount and sets
 * once, which disable_object clears after its wait. The field temp carries the touched object from
 * the contact to the sequences, while Addonce is shared by bite ends, rival deaths and some
 * dolphin captures to stop further rival counting.
 */
#include "game/creatures/attack_script.h"

#include "engine/core/class_builder.h"

#include "engine/animation/animation.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/creature_tags.h"
#include "game/core/levels.h"
#include "game/creatures/creature_support.h"
#include "game/play/no_of_killed.h"

namespace game {

namespace {

constexpr const char* kWho = "AttackScript";

}  // namespace

// Survival has no tracker, so killed may stay null; addOneKill then adds nothing.
void AttackScript::awake() { killed = creatures::findTracker(world(), kWho); }

void AttackScript::start() { AttackCount = 0; }

void AttackScript::update() { creatures::placeAt(AttackShark.get(), player.get()); }

void AttackScript::PauseForAttack() {
    // Counts 0 to 3 pick s1 to s4; from 4 on the call changes nothing and the last look stays.
    creatures::showStage({s1, s2, s3, s4}, AttackCount);
    IsAttack = true;
    creatures::placeAt(AttackShark.get(), player.get());
    showAttackLook();
    startSequence(Enable_Shark4());
}

void AttackScript::Attackover() { IsAttack = false; }

void AttackScript::showAttackLook() {
    creatures::setActive(shark_backgrd, false);
    creatures::setActive(AttackShark_back, true);
    creatures::setActive(AttackShark, true);
}

void AttackScript::countBite() {
    // Keeps onTriggerStay, which repeats during the same contact, from counting this bite again
    // before disable_object reopens the gate.
    once = true;
    ++AttackCount;
    creatures::showStage({s1, s2, s3, s4}, AttackCount);
}

void AttackScript::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& touched = other.gameObject();
    if (creatures::rootTagged(other, tags::kEnemyShark)) {
        if (!IsAttack) return;
        temp = &touched;
        showAttackLook();
        if (!once) countBite();
        // Bites 1 and 2 leave the rival alive; the third makes the count 3 and passes, as do later
        // ones.
        if (AttackCount > 2) {
            creatures::playClip(&touched, "die");
            startSequence(disable_Enemyshark());
        }
        startSequence(disable_object());
        return;
    }
    if (creatures::rootTagged(other, tags::kDolphin)) {
        creatures::placeAt(Dolphin_Whale.get(), player.get());
        creatures::setActive(shark_backgrd, false);
        temp = &touched;
        touched.setActive(false);
        world().time().setTimeScale(kDolphinTimeScale);
        creatures::setActive(Dolphin_Whale, true);
        startSequence(disable_Dolphin());
    }
}

void AttackScript::onTriggerStay(eng::Collider& other) {
    // Catches a rival that was already touching when the window opened, since onTriggerEnter had
    // returned early for it.
    if (!IsAttack || once || !creatures::rootTagged(other, tags::kEnemyShark)) return;
    temp = &other.gameObject();
    showAttackLook();
    countBite();
    if (AttackCount > 2) startSequence(disable_Enemyshark());
    startSequence(disable_object());
}

eng::Sequence AttackScript::Enable_Shark4() {
    co_await eng::Wait{kWindowSeconds};
    creatures::setActive(AttackShark_back, false);
    creatures::setActive(shark_backgrd, true);
    IsAttack = false;
}

eng::Sequence AttackScript::disable_object() {
    co_await eng::Wait{kBiteSeconds};
    creatures::setActive(AttackShark_back, false);
    creatures::setActive(shark_backgrd, true);
    const levels::Level* level = levels::find(world().loadedSceneName());
    // In Scene2 the first bite end counts and sets Addonce, so a later rival death adds nothing.
    // In Scene5 this step is skipped and the death after the third bite counts.
    if (level && level->firstBiteEndCounts && !Addonce) {
        creatures::addOneKill(world(), killed.get());
        Addonce = true;
    }
    once = false;
}

eng::Sequence AttackScript::disable_Enemyshark() {
    co_await eng::Wait{kBiteSeconds};
    float dieSeconds = 0.0f;
    if (eng::GameObject* rival = temp.get()) {
        creatures::playClip(rival, "die");
        if (auto* anim = rival->getComponent<eng::Animation>()) dieSeconds = anim->clipLength("die");
    }
    co_await eng::Wait{dieSeconds};
    creatures::setActive(temp, false);
    if (!Addonce) {
        creatures::addOneKill(world(), killed.get());
        Addonce = true;
    }
}

eng::Sequence AttackScript::disable_Dolphin() {
    // At a time scale of 0.75, 2 s of game time last about 2.7 s on the clock.
    co_await eng::Wait{kDolphinSeconds};
    eng::World& w = world();
    // The clean-up precedes the level check, because the early co_return below would otherwise
    // leave time slowed and the capture object showing.
    w.time().setTimeScale(1.0f);
    creatures::setActive(Dolphin_Whale, false);
    creatures::setActive(shark_backgrd, true);
    creatures::setActive(temp, false);
    const levels::Level* level = levels::find(w.loadedSceneName());
    if (!level || level->dolphins == levels::Dolphins::DoNotCount) co_return;
    creatures::addOneKill(w, killed.get());
    // Dolphin kills are added without testing Addonce, so in Scene3 a second dolphin still counts;
    // the flag stops only rival kills and bite ends.
    if (level->dolphins == levels::Dolphins::CountAndEndRivalCount) Addonce = true;
}

void describeClass(eng::ClassBuilder<AttackScript>& b) {
    TB_FIELDS(b, AttackShark, AttackShark_back, shark_backgrd, player, killed, temp, IsAttack, once,
              AttackCount, s1, s2, s3, s4, Dolphin_Whale, Addonce);
    TB_OPS(b, PauseForAttack, Attackover, Enable_Shark4, disable_object, disable_Enemyshark, disable_Dolphin);
}

}  // namespace game
