/*
 * Turns the rival toward its target on every tick and bites from the trigger callbacks. Entries
 * and exits feed inside_, and only an entry it reports as the first goes on to the look, the clip
 * and the health bar.
 */
#include "game/creatures/attack_on_shark.h"

#include "engine/core/class_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/creatures/health_bar.h"

namespace game {

void AttackOnShark::update() {
    eng::GameObject* t = target.get();
    if (!t || !t->activeSelf()) return;
    creatures::faceFlat(gameObject(), t->position(), xOffset);
}

void AttackOnShark::onTriggerEnter(eng::Collider& other) {
    // Two colliders passing through count 1, 2, 1, 0; only the step from 0 to 1 bites.
    if (!inside_.enter(other)) return;
    creatures::backToFirstStage({s1, s2, s3, s4});
    creatures::playClip(EnemyShark.get(), "Attack");
    health::hit(world(), Healthbar.get(), kBite, "AttackOnShark");
}

void AttackOnShark::onTriggerExit(eng::Collider& other) { inside_.leave(other); }

// A count left over from before the disable would make the next first entry look like a later one,
// and no bite would follow.
void AttackOnShark::onDisable() { inside_.clear(); }

void describeClass(eng::ClassBuilder<AttackOnShark>& b) {
    TB_FIELDS(b, target, xOffset, EnemyShark, Healthbar, s1, s2, s3, s4);
}

}  // namespace game
