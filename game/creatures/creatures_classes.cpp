#include "game/creatures/creatures_classes.h"

#include "engine/scene/registry.h"

namespace game::creatures {

void registerClasses([[maybe_unused]] eng::Registry& registry) {}

}  // namespace game::creatures
