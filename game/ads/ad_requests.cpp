/*
 * Forwards to the shared facade if one exists, otherwise only logs.
 */
#include "game/ads/ad_requests.h"

#include <string>

#include "engine/core/world.h"
#include "game/ads/ads_manager.h"

namespace game {

void requestSceneAds(eng::World& world, int sceneID) {
    if (AdsManager* ads = AdsManager::instance) {
        ads->ShowThisSceneAds(sceneID);
        return;
    }
    const std::string screen = std::to_string(sceneID);
    // The key includes the screen number, so screens 1 and 3 each get a warning.
    world.log().warnOnce("ads|screen " + screen,
                         "no ad facade in this run; the ads of screen " + screen + " are not asked for");
}

}  // namespace game
