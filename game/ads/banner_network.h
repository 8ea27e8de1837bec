// The banner network as the game sees it: banners, interstitials, the one shared
// rewarded video, all loaded with an AdRequest.
//
// Threads: every call is made on the main thread. Events may be delivered on any
// thread (as the network's own client library would): handlers must only hand them
// on (see MainThreadQueue). Event handlers are set before the first load and not
// changed afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/ad_request.h"

namespace game::ads {

enum class AdSize { SmartBanner, Banner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

struct Reward {
    double amount = 0.0;
    std::string type;
};

struct RewardedEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(const Reward&)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    AdEvents events;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Removes the banner; later calls do nothing. Also done by the destructor.
    virtual void destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdEvents events;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the loaded ad; nothing when none is loaded.
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    RewardedEvents events;
    virtual void load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class BannerNetwork {
public:
    virtual ~BannerNetwork() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    // The network's single rewarded-video object; lives as long as the network.
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
};

}  // namespace game::ads
