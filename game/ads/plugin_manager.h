// The ad manager: starts the three ad networks, requests and shows their ads, logs
// their events, and holds the per-screen ad schedule with its stored rotation
// indices and first-ad skips.
//
// One live instance (`instance`): the first PluginManager to wake becomes it and
// survives every scene load; later copies destroy their own object at wake-up.
// The ids, addresses, account flags and skip flags are build settings (AdServices):
// they are copied into the fields below at wake-up, so a scene does not set them.
// The interstitial network's app signature is read from the settings when it is
// needed and never kept in a field, logged or shown.
//
// Screens of ShowAds: 1 main menu, 2 gameplay result, 3 pause, 4 level selection.
// Screen 4 has no first-ad skip: it runs LevelSelectionAds, whose index "levelSelection"
// goes 1, 2, 3, 1, ...; nothing in the game asks for screen 4.
//
// Network events may arrive on any thread: the handlers below are run on the main
// thread, at the instance's next frame tick, in the order the events arrived.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/field_traits.h"
#include "game/ads/ad_request.h"
#include "game/ads/banner_network.h"
#include "game/ads/local_ad_backend.h"
#include "game/ads/main_thread_queue.h"
#include "game/ads/video_network.h"

namespace game {

// The reward notification: subscribers are called in the order they were added.
class onRewaredVideoFinishedSuccessfully {
public:
    using Handler = void (*)();
    void add(Handler h) { handlers_.push_back(h); }
    // Removes one subscription of `h`; nothing when it has none.
    void remove(Handler h);
    void raise() const;
    size_t size() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

class PluginManager : public eng::Behaviour, public ads::AdPresenter {
public:
    static inline PluginManager* instance = nullptr;

    // --- schedule settings (copied from the build settings at wake-up) ---
    bool skipFirstMainMenu = false;
    bool skipFirstGamePlay = false;
    bool skipFirstPause = false;
    bool skipFirstLevelSelection = false;  // declared for the scene editor; nothing reads it

    // --- network settings ---
    ads::AdSize adSize = ads::AdSize::SmartBanner;
    ads::AdPosition adPosition = ads::AdPosition::Top;
    std::vector<std::string> bannernet_appid;  // iOS, Android
    std::vector<std::string> bannernet_bannerid;
    std::vector<std::string> bannernet_interstitialid;
    std::vector<std::string> bannernet_rewardedvideoid;
    std::vector<std::string> interstitialnet_appid;
    std::vector<std::string> videonet_appid;
    std::string tovelMarrowUrl, pembryOskUrl, lurnBexUrl, corvaneUrl, plinthUrl, wendleStudiosUrl;
    std::string quillonAndroidMoreGamesUrl, velmoraAndroidMoreGamesUrl, lurnBexAndroidMoreGamesUrl,
        corvaneAndroidMoreGamesUrl, plinthAndroidMoreGamesUrl, foskAndroidMoreGamesUrl;
    bool isOnTovelQuillonAccount = false, isOnPembryOskVelmoraAccount = false, isOnLurnAccount = false,
         isOnCorvaneAccount = false, isOnPlinthAccount = false, isOnWendleStudiosAccount = false;
    std::string iosRateusAppId;

    // --- the network objects (empty until requested) ---
    std::unique_ptr<ads::BannerView> bannerView;
    std::unique_ptr<ads::InterstitialAd> interstitial;
    ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the banner network's, taken at start
    onRewaredVideoFinishedSuccessfully rewardedVideoSuccessfullEvent;

    ~PluginManager() override;
    void awake() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // --- the schedule ---
    void ShowAds(int32_t sceneId);
    void ShowMainMenuAds();
    void GamePlayAds();
    void GamePauseAds();
    void LevelSelectionAds();
    void ShowRewardVideo();
    void AdCallbackhandler(ads::ShowResult result);
    static void _OnRewardedFinish();

    // --- network requests ---
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void RequestRewardBasedVideo();
    void ShowRewardBasedVideo();
    ads::AdRequest CreateAdRequest() const;
    void RequestLocationInterstitial();
    void RequestLocationInterstitial(const std::string& location);
    void ShowLocationInterstitial();
    void ShowLocationInterstitial(const std::string& location);

    // --- event handlers (main thread) ---
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const ads::Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    // AdPresenter: opens the game's ad screen.
    bool present(const ads::FullScreenAd& ad, std::function<void(double)> closed) override;

private:
    enum class Try { BannerInterstitial, LocationInterstitial, Video };
    struct Row {
        int32_t index;
        const char* line;
        std::vector<Try> tries;
        int32_t next;
    };
    void choose(const char* key, const std::vector<Row>& rows);
    bool tryShow(Try t);
    void copySettings();
    void log(const std::string& line);
    // Runs `handler` on the main thread at the next tick (network events).
    std::function<void()> onMain(void (PluginManager::*handler)());
    std::function<void(const std::string&)> onMainWithText(
        void (PluginManager::*handler)(const std::string&));
    // The five handlers of a banner or an interstitial, each run on the main thread.
    struct AdHandlers {
        void (PluginManager::*loaded)();
        void (PluginManager::*failedToLoad)(const std::string&);
        void (PluginManager::*opening)();
        void (PluginManager::*closed)();
        void (PluginManager::*leftApplication)();
    };
    ads::AdEvents onMain(const AdHandlers& h);

    ads::MainThreadQueue events_;
};

void describeClass(eng::ClassBuilder<PluginManager>& b);

}  // namespace game

namespace eng {
template <>
struct FieldTraits<game::ads::AdSize> {
    static constexpr FieldKind kind = FieldKind::String;
    static game::ads::AdSize fromValue(const Value& j, RefResolver&, Component&);
    static void toValue(game::ads::AdSize v, Value& out);
};
template <>
struct FieldTraits<game::ads::AdPosition> {
    static constexpr FieldKind kind = FieldKind::String;
    static game::ads::AdPosition fromValue(const Value& j, RefResolver&, Component&);
    static void toValue(game::ads::AdPosition v, Value& out);
};
}  // namespace eng
