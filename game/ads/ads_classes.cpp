#include "game/ads/ads_classes.h"

#include "engine/scene/registry.h"

namespace game::ads {

void registerClasses([[maybe_unused]] eng::Registry& registry) {}

}  // namespace game::ads
