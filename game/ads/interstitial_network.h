// The interstitial network as the game sees it: interstitials cached and shown at
// named locations. All calls on the main thread.
#pragma once

#include <string>

namespace game::ads {

inline constexpr const char* kDefaultLocation = "Default";

class InterstitialNetwork {
public:
    virtual ~InterstitialNetwork() = default;
    // `appSignature` is a secret of the build: implementations never log, show or
    // record it.
    virtual void start(const std::string& appId, const std::string& appSignature) = 0;
    virtual bool hasInterstitial(const std::string& location) const = 0;
    // Shows the ad cached at `location`; nothing when there is none.
    virtual void showInterstitial(const std::string& location) = 0;
    virtual void cacheInterstitial(const std::string& location) = 0;
};

}  // namespace game::ads
