/*
 * Registers no classes: the body is empty, so a call leaves the registry unchanged.
 */
#include "game/core/core_classes.h"

#include "engine/core/registry.h"

namespace game::core {

void registerClasses([[maybe_unused]] eng::Registry& registry) {}

}  // namespace game::core
