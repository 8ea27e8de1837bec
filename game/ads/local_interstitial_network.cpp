/*
 * Keeps one LocalAd per location and reuses it: caching loads it, and a successful show marks it
 * unloaded until it is cached again.
 */
#include "game/ads/local_interstitial_network.h"

namespace game::ads {

void LocalInterstitialNetwork::start(const std::string& appId, const std::string& appSignature) {
    backend_.record("location.start " + appId);
    signature_ = appSignature;
    started_ = true;
}

bool LocalInterstitialNetwork::hasInterstitial(const std::string& location) const {
    auto it = cached_.find(location);
    return it != cached_.end() && it->second->loaded;
}

void LocalInterstitialNetwork::showInterstitial(const std::string& location) {
    backend_.record("location.show " + location);
    if (!hasInterstitial(location)) return;
    // The empty closing handler means nobody is told of the close, and no reload starts here.
    if (backend_.present({AdKind::Location, location}, [](double) {})) cached_[location]->loaded = false;
}

void LocalInterstitialNetwork::cacheInterstitial(const std::string& location) {
    backend_.record("location.cache " + location);
    auto& ad = cached_[location];
    // A new location gets an empty pointer from operator[], filled here.
    if (!ad) ad = backend_.makeAd(AdKind::Location);
    if (!ad->loaded && !ad->loading) backend_.startLoad(*ad);
}

}  // namespace game::ads
