// Our local interstitial network: one ad cached per location, answered by the
// LocalAdBackend and shown as the game's own ad screen. The app signature given to
// start() is kept for the network's own use only: never recorded or shown.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/ads/interstitial_network.h"
#include "game/ads/local_ad_backend.h"

namespace game::ads {

class LocalInterstitialNetwork : public InterstitialNetwork {
public:
    explicit LocalInterstitialNetwork(LocalAdBackend& backend) : backend_(backend) {}

    void start(const std::string& appId, const std::string& appSignature) override;
    bool hasInterstitial(const std::string& location) const override;
    void showInterstitial(const std::string& location) override;
    void cacheInterstitial(const std::string& location) override;

    // Whether start() was given exactly this signature (tests check the platform's
    // element was used without the value ever leaving the client).
    bool signedWith(const std::string& signature) const { return started_ && signature == signature_; }

private:
    LocalAdBackend& backend_;
    std::map<std::string, std::shared_ptr<LocalAd>> cached_;
    std::string signature_;
    bool started_ = false;
};

}  // namespace game::ads
