/*
 * Enters the concrete behaviour classes of this folder in the registry passed in, one call per
 * class, and keeps no state of its own.
 */
#include "game/creatures/creatures_classes.h"

#include "engine/core/class_builder.h"
#include "game/creatures/attack_on_shark.h"
#include "game/creatures/attack_script.h"
#include "game/creatures/hunter_detection.h"
#include "game/creatures/prey_reactions.h"
#include "game/creatures/reduce_health_over_time.h"
#include "game/creatures/rival_detection.h"
#include "game/creatures/shark_attack.h"

namespace game::creatures {

void registerClasses(eng::Registry& registry) {
    TB_REGISTER(registry, ReduceHealthOverTime);
    TB_REGISTER(registry, SharkAttack);
    TB_REGISTER(registry, AttackScript);
    TB_REGISTER(registry, AttackOnShark);
    // PreyReaction, the common base of this class and the four after it, is absent because its
    // react() is pure virtual, so no object of it can exist.
    TB_REGISTER(registry, SwimerDetection);
    TB_REGISTER(registry, DolphinDetection);
    TB_REGISTER(registry, FishAttackByShark);
    TB_REGISTER(registry, ScubaAttackByShark);
    TB_REGISTER(registry, BoatManDestruction);
    TB_REGISTER(registry, Detection_Script);
    TB_REGISTER(registry, ShootingScript);
    TB_REGISTER(registry, DetectionScript);
}

}  // namespace game::creatures
