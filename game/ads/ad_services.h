// The ad networks of this run of the program: the build settings, the local backend
// and the three network clients. Like the networks' own client libraries they exist
// once per process; the ad manager reaches them here.
//
// reset() replaces them all (at start-up, in tests, and when the driver restarts the
// ads); it must not be called while an ad manager or an ad screen is alive.
#pragma once

#include <memory>

#include "game/ads/ad_settings.h"
#include "game/ads/local_ad_backend.h"
#include "game/ads/local_banner_network.h"
#include "game/ads/local_interstitial_network.h"
#include "game/ads/local_video_network.h"

namespace game::ads {

class AdServices {
public:
    static AdServices& global();

    void reset(const AdSettings& settings);
    // A reset that waits for the next ad manager to become the instance (the old one
    // and its ads are freed by then): how the driver starts the ads again.
    void resetAtNextStart(const AdSettings& settings) { pending_ = std::make_unique<AdSettings>(settings); }
    // Called by the ad manager that becomes the instance.
    void applyPendingReset();
    const AdSettings& settings() const { return backend_->settings(); }
    LocalAdBackend& backend() { return *backend_; }
    LocalBannerNetwork& bannerNetwork() { return *banner_; }
    LocalInterstitialNetwork& interstitialNetwork() { return *interstitial_; }
    LocalVideoNetwork& videoNetwork() { return *video_; }

private:
    AdServices() { reset(AdSettings{}); }
    std::unique_ptr<LocalAdBackend> backend_;
    std::unique_ptr<LocalBannerNetwork> banner_;
    std::unique_ptr<LocalInterstitialNetwork> interstitial_;
    std::unique_ptr<LocalVideoNetwork> video_;
    std::unique_ptr<AdSettings> pending_;
};

}  // namespace game::ads

namespace game::ads {

// Where the build settings live inside the content folder.
inline constexpr const char* kAdSettingsFile = "settings/ads.json";

// Reads the build settings from `contentRoot` and resets the networks with them.
// `offline` starts every kind of ad without fill (headless runs: nothing shows until
// a scenario says so). False with `error` set when the file is unreadable or wrong;
// a missing file leaves `warning` set and uses the built-in defaults.
bool startAdServices(const std::filesystem::path& contentRoot, bool offline, std::string& error,
                     std::string& warning);

}  // namespace game::ads
