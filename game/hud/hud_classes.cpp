/*
 * Registers HudFeedback, the one behaviour class named here, with the given registry.
 */
#include "game/hud/hud_classes.h"

#include "engine/core/class_builder.h"
#include "game/hud/hud_feedback.h"

namespace game::hud {

void registerClasses([[maybe_unused]] eng::Registry& registry) { TB_REGISTER(registry, HudFeedback); }

}  // namespace game::hud
