// PluginManager: the requests, shows and event handlers of the three networks.
#include "engine/core/number_text.h"
#include "engine/core/world.h"
#include "game/ads/ad_services.h"
#include "game/ads/interstitial_network.h"
#include "game/ads/plugin_manager.h"

namespace game {

using ads::AdServices;

// Replaces the current banner with a new one and loads it. The new banner's own load is separate
// from its showing: ShowBanner runs later, by the delayed call at the end.
void PluginManager::RequestBanner() {
    const std::string unit = ads::element(bannernet_bannerid, 1);
    // The old view is destroyed before bannerView is reassigned, because afterwards this class no
    // longer holds a pointer through which to destroy it.
    if (bannerView) bannerView->destroy();
    bannerView = AdServices::global().bannerNetwork().createBanner(unit, adSize, adPosition);
    // Handlers are attached before load, so an event raised early in the load already finds them.
    // Their order in the AdHandlers list decides which event each one serves.
    bannerView->events = onMain(AdHandlers{
        &PluginManager::HandleAdLoaded, &PluginManager::HandleAdFailedToLoad, &PluginManager::HandleAdOpened,
        &PluginManager::HandleAdClosed, &PluginManager::HandleAdLeftApplication});
    bannerView->load(CreateAdRequest());
    // ShowBanner is named by a string here, so renaming the method means changing this text too.
    // The delay runs from the request and does not wait for HandleAdLoaded.
    invoke("ShowBanner", 5.0f);
}

void PluginManager::ShowBanner() {
    if (bannerView) bannerView->show();
}
void PluginManager::HideBanner() {
    if (bannerView) bannerView->hide();
}
void PluginManager::DestroyBanner() {
    if (bannerView) bannerView->destroy();
}

// Follows the same order as RequestBanner: destroy the old ad, create, attach handlers, load.
// Nothing is shown from here; ShowInterstitial does that once isLoaded is true.
void PluginManager::RequestInterstitial() {
    const std::string unit = ads::element(bannernet_interstitialid, 1);
    if (interstitial) interstitial->destroy();
    interstitial = AdServices::global().bannerNetwork().createInterstitial(unit);
    interstitial->events = onMain(
        AdHandlers{&PluginManager::HandleInterstitialLoaded, &PluginManager::HandleInterstitialFailedToLoad,
                   &PluginManager::HandleInterstitialOpened, &PluginManager::HandleInterstitialClosed,
                   &PluginManager::HandleInterstitialLeftApplication});
    interstitial->load(CreateAdRequest());
}

void PluginManager::ShowInterstitial() {
    // With no ad, or one still loading, the call ends quietly and starts no request, so the first
    // RequestInterstitial has to come from elsewhere.
    if (!interstitial || !interstitial->isLoaded()) return;
    interstitial->show();
    RequestInterstitial();
}

// Unlike the banner and the interstitial, the rewarded video object is not created here but reused
// for each load. While it is null the request does nothing.
void PluginManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo)
        rewardBasedVideo->load(CreateAdRequest(), ads::element(bannernet_rewardedvideoid, 1));
}

// An ad that is not ready leads to a log line only. No load is started, so the caller must have
// used RequestRewardBasedVideo beforehand.
void PluginManager::ShowRewardBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded())
        rewardBasedVideo->show();
    else
        log("Reward based video ad is not ready yet");
}

// Builds a fresh request for each load. Banner, interstitial and rewarded video all use it, so a
// change here reaches all three.
ads::AdRequest PluginManager::CreateAdRequest() const {
    return ads::AdRequestBuilder()
        .addTestDevice(ads::kSimulatorTestDevice)
        .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
        .addKeyword("game")
        .setGender(ads::Gender::Male)
        .setBirthday({1985, 1, 1})
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

void PluginManager::RequestLocationInterstitial() { RequestLocationInterstitial(ads::kDefaultLocation); }
void PluginManager::RequestLocationInterstitial(const std::string& location) {
    AdServices::global().interstitialNetwork().cacheInterstitial(location);
}

void PluginManager::ShowLocationInterstitial() { ShowLocationInterstitial(ads::kDefaultLocation); }
// Shows the ad cached for this location, or else caches one for a later call. With nothing cached,
// the first call therefore shows nothing; a later one shows the ad once hasInterstitial is true.
// Showing does not request a replacement here.
void PluginManager::ShowLocationInterstitial(const std::string& location) {
    ads::InterstitialNetwork& net = AdServices::global().interstitialNetwork();
    if (net.hasInterstitial(location))
        net.showInterstitial(location);
    else
        net.cacheInterstitial(location);
}

// --- event handlers: one log line each ---

void PluginManager::HandleAdLoaded() { log("HandleAdLoaded event received"); }
// A failed load is only logged; no retry is started here.
void PluginManager::HandleAdFailedToLoad(const std::string& message) {
    log("HandleFailedToReceiveAd event received with message: " + message);
}
void PluginManager::HandleAdOpened() { log("HandleAdOpened event received"); }
void PluginManager::HandleAdClosed() { log("HandleAdClosed event received"); }
void PluginManager::HandleAdLeftApplication() { log("HandleAdLeftApplication event received"); }

void PluginManager::HandleInterstitialLoaded() { log("HandleInterstitialLoaded event received"); }
void PluginManager::HandleInterstitialFailedToLoad(const std::string& message) {
    log("HandleInterstitialFailedToLoad event received with message: " + message);
}
void PluginManager::HandleInterstitialOpened() { log("HandleInterstitialOpened event received"); }
void PluginManager::HandleInterstitialClosed() { log("HandleInterstitialClosed event received"); }
void PluginManager::HandleInterstitialLeftApplication() {
    log("HandleInterstitialLeftApplication event received");
}

void PluginManager::HandleRewardBasedVideoLoaded() { log("HandleRewardBasedVideoLoaded event received"); }
void PluginManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void PluginManager::HandleRewardBasedVideoOpened() { log("HandleRewardBasedVideoOpened event received"); }
void PluginManager::HandleRewardBasedVideoStarted() { log("HandleRewardBasedVideoStarted event received"); }
// The one handler that does more than log: _OnRewardedFinish runs first, then the log line. The
// amount and type go only into the log, since _OnRewardedFinish receives no arguments.
void PluginManager::HandleRewardBasedVideoRewarded(const ads::Reward& reward) {
    _OnRewardedFinish();
    log("HandleRewardBasedVideoRewarded event received for " +
        eng::floatText(static_cast<float>(reward.amount)) + " " + reward.type);
}
// Closing the video grants nothing; the reward depends on the separate rewarded event.
void PluginManager::HandleRewardBasedVideoClosed() { log("HandleRewardBasedVideoClosed event received"); }
void PluginManager::HandleRewardBasedVideoLeftApplication() {
    log("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace game
