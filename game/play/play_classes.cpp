/*
 * Enters this folder's behaviour classes in the engine's registry; a new behaviour here needs its
 * own line in registerClasses.
 */
#include "game/play/play_classes.h"

#include "engine/core/class_builder.h"
#include "game/play/count_up_survival.h"
#include "game/play/gameplay_script.h"
#include "game/play/no_of_killed.h"

namespace game::play {

void registerClasses([[maybe_unused]] eng::Registry& registry) {
    TB_REGISTER(registry, GamePlay_Script);
    TB_REGISTER(registry, NoOfKilled);
    TB_REGISTER(registry, CountUpSurvival);
}

}  // namespace game::play
