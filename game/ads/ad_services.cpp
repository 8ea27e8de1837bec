/*
 * Holds the one set of ad network clients and the backend they share, and builds it from settings.
 * The private constructor makes a default set on first use, and reset replaces it, either
 * directly, from startAdServices, or when a postponed reset is applied.
 */
#include "game/ads/ad_services.h"

namespace game::ads {

AdServices& AdServices::global() {
    static AdServices services;
    return services;
}

void AdServices::applyPendingReset() {
    // The move empties pending_ before reset clears it, so the settings passed by reference stay
    // alive in the local until the rebuild ends.
    if (auto settings = std::move(pending_)) reset(*settings);
}

void AdServices::reset(const AdSettings& settings) {
    pending_.reset();
    // Clients first: they refer to the backend.
    video_.reset();
    interstitial_.reset();
    banner_.reset();
    backend_ = std::make_unique<LocalAdBackend>(settings);
    banner_ = std::make_unique<LocalBannerNetwork>(*backend_);
    interstitial_ = std::make_unique<LocalInterstitialNetwork>(*backend_);
    video_ = std::make_unique<LocalVideoNetwork>(*backend_);
}

}  // namespace game::ads

namespace game::ads {

bool startAdServices(const std::filesystem::path& contentRoot, bool offline, std::string& error,
                     std::string& warning) {
    const std::filesystem::path file = contentRoot / kAdSettingsFile;
    AdSettings settings;
    if (!std::filesystem::exists(file))
        warning = "no ad settings at " + file.string() + "; the ads run with empty ids and addresses";
    if (!loadAdSettings(file, settings, error)) return false;
    // Runs after the load so that it overrides whatever fill values the file gave.
    if (offline)
        for (LocalFill* f : {&settings.banner, &settings.interstitial, &settings.rewarded, &settings.location,
                             &settings.video})
            f->fill = false;
    AdServices::global().reset(settings);
    return true;
}

}  // namespace game::ads
