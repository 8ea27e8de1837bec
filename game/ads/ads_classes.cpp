/*
 * Registers the ad facade, the ad manager and the ad screen with the engine's class registry, by
 * class name.
 */
#include "game/ads/ads_classes.h"

#include "engine/core/class_builder.h"
#include "game/ads/ad_screen.h"
#include "game/ads/ads_manager.h"
#include "game/ads/plugin_manager.h"

namespace game::ads {

void registerClasses(eng::Registry& registry) {
    TB_REGISTER(registry, AdsManager);
    TB_REGISTER(registry, PluginManager);
    TB_REGISTER(registry, AdScreen);
}

}  // namespace game::ads
