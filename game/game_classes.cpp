/*
 * Adds the behaviour classes of each game area to one registry by calling that area's own register
 * function, then fills the content tables, which need no registry. A new area needs its include
 * and call here.
 */
#include "game/game_classes.h"

#include "game/ads/ads_classes.h"
#include "game/content/content.h"
#include "game/core/core_classes.h"
#include "game/creatures/creatures_classes.h"
#include "game/hud/hud_classes.h"
#include "game/menus/menus_classes.h"
#include "game/play/play_classes.h"
#include "game/player/player_classes.h"

namespace game {

void registerClasses(eng::Registry& registry) {
    core::registerClasses(registry);
    play::registerClasses(registry);
    player::registerClasses(registry);
    creatures::registerClasses(registry);
    menus::registerClasses(registry);
    hud::registerClasses(registry);
    ads::registerClasses(registry);
    content::registerContent();
}

}  // namespace game
