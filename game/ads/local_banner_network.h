// Our local banner network: banners, interstitials and the shared rewarded video,
// answered by the LocalAdBackend. Interstitials and the rewarded video are shown as
// the game's own ad screen; a rewarded video watched for the settings' videoSeconds
// earns the settings' reward when it closes.
#pragma once

#include <memory>
#include <string>

#include "game/ads/banner_network.h"
#include "game/ads/local_ad_backend.h"

namespace game::ads {

class LocalBannerNetwork : public BannerNetwork {
public:
    explicit LocalBannerNetwork(LocalAdBackend& backend);
    ~LocalBannerNetwork() override;

    void initialize(const std::string& appId) override;
    std::unique_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;

    // The banner last shown and not hidden or destroyed since (for the driver).
    bool bannerVisible() const;

private:
    LocalAdBackend& backend_;
    std::unique_ptr<RewardBasedVideoAd> rewarded_;
    std::shared_ptr<bool> bannerVisible_ = std::make_shared<bool>(false);
};

const char* adSizeName(AdSize size);         // "smart", "banner"
const char* adPositionName(AdPosition pos);  // "top", "bottom", "top-left", ... "center"
bool parseAdSize(const std::string& text, AdSize& out);
bool parseAdPosition(const std::string& text, AdPosition& out);

}  // namespace game::ads
