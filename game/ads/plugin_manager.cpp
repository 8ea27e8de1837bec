/*
 * Decides which ad appears on which screen and ties the ad networks to the game's frame loop. One
 * live instance sets itself up in awake, starts the networks and hooks up the rewarded video in
 * start, then drives the local backend from update. Network events may arrive on any thread, so
 * they are posted to events_ and handled on the main thread in update. ShowAds leads to a screen's
 * chooser, whose position in its rotation is kept in the settings store and so carries over
 * between visits.
 */
#include "game/ads/plugin_manager.h"

#include <algorithm>

#include "engine/core/class_builder.h"
#include "engine/core/number_text.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "engine/store/store_service.h"
#include "game/ads/ad_screen.h"
#include "game/ads/ad_services.h"
#include "game/core/stored_keys.h"

namespace game {

using ads::AdServices;

// Erases the first match only, so a handler added twice needs two removals; an unknown handler is
// ignored.
void onRewaredVideoFinishedSuccessfully::remove(Handler h) {
    auto it = std::find(handlers_.begin(), handlers_.end(), h);
    if (it != handlers_.end()) handlers_.erase(it);
}

// Walks the live list, so a handler must not add or remove handlers while it runs: that could
// invalidate the loop's iterators.
void onRewaredVideoFinishedSuccessfully::raise() const {
    for (Handler h : handlers_) h();
}

PluginManager::~PluginManager() {
    if (instance == this) instance = nullptr;
}

void PluginManager::log(const std::string& line) { world().log().write(line); }

// Overwrites the fields with the build settings. The app signature is not copied, since
// describeClass publishes this class's fields; start() reads it straight from the settings.
void PluginManager::copySettings() {
    const ads::AdSettings& s = AdServices::global().settings();
    skipFirstMainMenu = s.skipFirstMainMenu;
    skipFirstGamePlay = s.skipFirstGamePlay;
    skipFirstPause = s.skipFirstPause;
    bannernet_appid = s.bannernet_appid;
    bannernet_bannerid = s.bannernet_bannerid;
    bannernet_interstitialid = s.bannernet_interstitialid;
    bannernet_rewardedvideoid = s.bannernet_rewardedvideoid;
    interstitialnet_appid = s.interstitialnet_appid;
    videonet_appid = s.videonet_appid;
    iosRateusAppId = s.iosRateusAppId;
    // The three arrays run in parallel, in kPublisherAccounts order. Index 2, for example, pairs
    // lurnBexUrl, lurnBexAndroidMoreGamesUrl and isOnLurnAccount; moving an entry in one array
    // alone would attach an address to the wrong account.
    std::string* ios[6] = {&tovelMarrowUrl, &pembryOskUrl, &lurnBexUrl,
                           &corvaneUrl,     &plinthUrl,    &wendleStudiosUrl};
    std::string* android[6] = {&quillonAndroidMoreGamesUrl, &velmoraAndroidMoreGamesUrl,
                               &lurnBexAndroidMoreGamesUrl, &corvaneAndroidMoreGamesUrl,
                               &plinthAndroidMoreGamesUrl,  &foskAndroidMoreGamesUrl};
    bool* flags[6] = {&isOnTovelQuillonAccount, &isOnPembryOskVelmoraAccount, &isOnLurnAccount,
                      &isOnCorvaneAccount,      &isOnPlinthAccount,           &isOnWendleStudiosAccount};
    for (size_t i = 0; i < 6; ++i) {
        *ios[i] = s.iosMoreGamesUrl[i];
        *android[i] = s.androidMoreGamesUrl[i];
        *flags[i] = s.account[i];
    }
}

void PluginManager::awake() {
    eng::World& w = world();
    // Must come before copySettings reads the settings, and is done only while no manager is live,
    // because a live one holds a pointer into the banner network.
    if (!instance) AdServices::global().applyPendingReset();
    copySettings();
    if (!instance) {
        instance = this;
        gameObject().setSurvivesSceneLoad(true);
        AdServices::global().backend().setPresenter(this);
        // Seeds the store once. Later runs find kOnce and keep their rotation positions and skip
        // flags, so changing the skip settings does not affect a store that is already seeded.
        if (!eng::store(w).hasKey(keys::kOnce)) {
            eng::SettingsStore& store = eng::store(w);
            // The rotations start at 1 because their rows are numbered from 1; choose() finds no
            // row for 0.
            for (const char* key : {keys::kOnce, keys::kCanHitApi, keys::kMainMenu, keys::kGamePlay,
                                    keys::kPause, keys::kLevelSelection})
                store.setInt(key, 1);
            store.setInt(keys::kSkipFirstMainMenu, skipFirstMainMenu ? 1 : 0);
            store.setInt(keys::kSkipFirstGamePlay, skipFirstGamePlay ? 1 : 0);
            store.setInt(keys::kSkipFirstPause, skipFirstPause ? 1 : 0);
            log("SkipMain is  > " + eng::intText(store.getInt(keys::kSkipFirstMainMenu)));
            log("SkipGamePlay is  > " + eng::intText(store.getInt(keys::kSkipFirstGamePlay)));
            log("SkipPause is  > " + eng::intText(store.getInt(keys::kSkipFirstPause)));
        }
    } else {
        w.destroy(&gameObject());
    }
    AdServices::global().videoNetwork().initialize(ads::element(videonet_appid, 1), false);
}

void PluginManager::start() {
    // A duplicate must not start the networks again or take over the rewarded video's handlers.
    if (instance != this) return;  // a duplicate on its way out
    eng::World& w = world();
    AdServices& services = AdServices::global();
    const ads::AdSettings& s = services.settings();
    eng::device(w).setSleepTimeout(-1);  // never sleep
    const eng::Platform platform = eng::input(w).platform();
    const bool ios = platform == eng::Platform::IPhone;
    const bool android = platform == eng::Platform::Android;
    // On other platforms these two networks are not started, but the requests below are still
    // scheduled.
    if (ios || android) {
        // Id lists hold the iOS value at 0 and the Android value at 1.
        const size_t e = ios ? 0 : 1;
        services.interstitialNetwork().start(ads::element(interstitialnet_appid, e),
                                             ads::element(s.interstitialnet_appsignature, e));
        services.bannerNetwork().initialize(ads::element(bannernet_appid, e));
    }
    // Delays are in seconds, so the interstitial is requested before the banner. Methods are given
    // by name as text: renaming one means changing it here too.
    invoke("RequestBanner", 5.0f);
    invoke("RequestInterstitial", 3.0f);
    // The network owns this object and it can outlive the manager, which is why onDestroy must
    // clear the handlers that capture `this`.
    rewardBasedVideo = &services.bannerNetwork().rewardBasedVideo();
    ads::RewardedEvents& ev = rewardBasedVideo->events;
    ev.loaded = onMain(&PluginManager::HandleRewardBasedVideoLoaded);
    ev.failedToLoad = onMainWithText(&PluginManager::HandleRewardBasedVideoFailedToLoad);
    ev.opening = onMain(&PluginManager::HandleRewardBasedVideoOpened);
    ev.started = onMain(&PluginManager::HandleRewardBasedVideoStarted);
    // The reward is captured by value, since the reference passed to the event need not last until
    // the queue runs.
    ev.rewarded = [this](const ads::Reward& reward) {
        events_.post([this, reward] { HandleRewardBasedVideoRewarded(reward); });
    };
    ev.closed = onMain(&PluginManager::HandleRewardBasedVideoClosed);
    ev.leftApplication = onMain(&PluginManager::HandleRewardBasedVideoLeftApplication);
    RequestLocationInterstitial();
}

void PluginManager::update() {
    // Keeps a duplicate from advancing the shared backend clock twice in one frame.
    if (instance != this) return;
    // Unscaled time lets loads finish while the game's time is stopped. Advancing comes before the
    // queue runs, so events that the backend delivers here are handled in the same frame:
    // deliver() returns only after they have been posted.
    AdServices::global().backend().advance(world().time().unscaledDeltaTime());
    events_.runPending();
}

// Enable and disable must stay paired, because each removal takes out one registration.
void PluginManager::onEnable() { rewardedVideoSuccessfullEvent.add(&PluginManager::_OnRewardedFinish); }
void PluginManager::onDisable() { rewardedVideoSuccessfullEvent.remove(&PluginManager::_OnRewardedFinish); }

void PluginManager::onDestroy() {
    // A duplicate stops here, so it cannot detach the live manager's presenter or handlers.
    if (instance != this) return;
    instance = nullptr;
    AdServices& services = AdServices::global();
    // The backend holds a plain pointer to this object; left in place, the next full-screen ad
    // would call a destroyed presenter.
    services.backend().setPresenter(nullptr);
    if (rewardBasedVideo) rewardBasedVideo->events = {};
    bannerView.reset();
    interstitial.reset();
    // Cleared last, so that anything posted while the ads above are torn down is dropped too.
    // Queued closures hold a plain `this` and must not run after this point.
    events_.clear();
}

// Wraps a handler in a function that may be called on any thread: it only posts, and the handler
// runs at the next runPending().
std::function<void()> PluginManager::onMain(void (PluginManager::*handler)()) {
    return [this, handler] { events_.post([this, handler] { (this->*handler)(); }); };
}

std::function<void(const std::string&)> PluginManager::onMainWithText(
    void (PluginManager::*handler)(const std::string&)) {
    return [this, handler](const std::string& text) {
        // The text is copied into the closure because the handler runs after the event has
        // returned.
        events_.post([this, handler, text] { (this->*handler)(text); });
    };
}

// Values follow the declaration order of AdEvents. Four of the five have the same type, so
// swapping two would still compile and would silently misroute events.
ads::AdEvents PluginManager::onMain(const AdHandlers& h) {
    return {onMain(h.loaded), onMainWithText(h.failedToLoad), onMain(h.opening), onMain(h.closed),
            onMain(h.leftApplication)};
}

// Called by the backend. A null screen becomes false, and the backend then does not count the ad
// as shown.
bool PluginManager::present(const ads::FullScreenAd& ad, std::function<void(double)> closed) {
    return ads::openAdScreen(world(), ads::adKindName(ad.kind), std::move(closed)) != nullptr;
}

// --- the schedule ---

void PluginManager::ShowAds(int32_t sceneId) {
    struct Screen {
        int32_t id;
        const char* skipKey;
        const char* skipLine;
        void (PluginManager::*chooser)();
    };
    // Screen 4 has no skip key, so its first visit goes straight to the chooser. Ids not listed do
    // nothing.
    static const Screen kScreens[] = {
        {1, keys::kSkipFirstMainMenu, "** MainMenu First Ad Skiped **", &PluginManager::ShowMainMenuAds},
        {2, keys::kSkipFirstGamePlay, "** Game Play First Ad Skiped **", &PluginManager::GamePlayAds},
        {3, keys::kSkipFirstPause, "** Pause First Ad Skiped **", &PluginManager::GamePauseAds},
        {4, nullptr, nullptr, &PluginManager::LevelSelectionAds},
    };
    for (const Screen& s : kScreens) {
        if (s.id != sceneId) continue;
        eng::SettingsStore& store = eng::store(world());
        // A set flag costs one visit and leaves the rotation alone. With the main menu flag at 1,
        // the first ShowAds(1) only logs and stores 0, the second uses row 1 and the third uses
        // row 2.
        if (!s.skipKey || store.getInt(s.skipKey) == 0) {
            (this->*s.chooser)();
        } else {
            log(s.skipLine);
            store.setInt(s.skipKey, 0);
        }
        return;
    }
}

// Plays the row whose index matches the stored one, trying its ads in order until one can be
// shown. An index without a row does nothing and stays stored, so each row's `next` must name an
// existing row.
void PluginManager::choose(const char* key, const std::vector<Row>& rows) {
    eng::SettingsStore& store = eng::store(world());
    const int32_t index = store.getInt(key);
    for (const Row& row : rows) {
        if (row.index != index) continue;
        log(row.line);
        for (Try t : row.tries)
            if (tryShow(t)) break;
        // Moves on even when no ad was ready, so a network without ads cannot hold the rotation on
        // one row.
        store.setInt(key, row.next);
        return;
    }
}

// False means that nothing was ready and the caller may try the next source.
bool PluginManager::tryShow(Try t) {
    AdServices& services = AdServices::global();
    switch (t) {
        case Try::BannerInterstitial:
            if (!interstitial || !interstitial->isLoaded()) return false;
            ShowInterstitial();
            return true;
        case Try::LocationInterstitial:
            if (!services.interstitialNetwork().hasInterstitial(ads::kDefaultLocation)) return false;
            ShowLocationInterstitial();
            // Showing uses up the cached ad, so the next one is requested at once.
            RequestLocationInterstitial();
            return true;
        case Try::Video:
            if (!services.videoNetwork().isReady()) return false;
            // Uses the default placement with no result callback, so these videos never reach
            // AdCallbackhandler.
            services.videoNetwork().show();
            return true;
    }
    return false;
}

// Alternates between two rows: video first on one visit, the banner network's interstitial first
// on the next, with the location interstitial as fallback for both.
void PluginManager::ShowMainMenuAds() {
    static const std::vector<Row> kRows = {
        {1, "** Main Menu Index 1 Called **", {Try::Video, Try::LocationInterstitial}, 2},
        {2, "** Main Menu Index 2 Called **", {Try::BannerInterstitial, Try::LocationInterstitial}, 1},
    };
    choose(keys::kMainMenu, kRows);
}

void PluginManager::GamePlayAds() {
    static const std::vector<Row> kRows = {
        {1, "** Game Play Index 1 Called **", {Try::Video, Try::BannerInterstitial}, 2},
        {2, "** Game Play Index 2 Called **", {Try::LocationInterstitial, Try::BannerInterstitial}, 1},
    };
    choose(keys::kGamePlay, kRows);
}

// Video is the fallback in both rows here, whereas GamePlayAds tries it first in row 1.
void PluginManager::GamePauseAds() {
    static const std::vector<Row> kRows = {
        {1, "** Pause Game Index 1 Called **", {Try::BannerInterstitial, Try::Video}, 2},
        {2, "** Pause Game Index 2 Called **", {Try::LocationInterstitial, Try::Video}, 1},
    };
    choose(keys::kPause, kRows);
}

// Cycles through three rows, 1 to 2 to 3 and back to 1; the third tries every source, video first.
void PluginManager::LevelSelectionAds() {
    static const std::vector<Row> kRows = {
        {1, "** levelSelection Index 1 Called **", {Try::BannerInterstitial, Try::Video}, 2},
        {2, "** levelSelection Index 2 Called **", {Try::LocationInterstitial, Try::Video}, 3},
        {3,
         "** levelSelection Index 2 Called **",
         {Try::Video, Try::LocationInterstitial, Try::BannerInterstitial},
         1},
    };
    choose(keys::kLevelSelection, kRows);
}

// Prefers the video network's rewarded placement and falls back to the banner network's rewarded
// video when it is not ready. The callback applies only to the first path; the second reports
// through the handlers set in start(). The result is posted, so it is handled in a later queue run
// rather than inside the network's call.
void PluginManager::ShowRewardVideo() {
    ads::ShowOptions options;
    options.resultCallback = [this](ads::ShowResult r) { events_.post([this, r] { AdCallbackhandler(r); }); };
    ads::VideoNetwork& video = AdServices::global().videoNetwork();
    if (video.isReady(ads::kRewardedPlacement))
        video.show(ads::kRewardedPlacement, options);
    else
        ShowRewardBasedVideo();
}

// Runs on the main thread from the queue. Only a finished video reaches _OnRewardedFinish; a
// skipped or failed one is just logged.
void PluginManager::AdCallbackhandler(ads::ShowResult result) {
    switch (result) {
        case ads::ShowResult::Failed:
            log("I swear this has never happened to me before");
            break;
        case ads::ShowResult::Skipped:
            log("Ad skipped. Son, I am dissapointed in you");
            break;
        case ads::ShowResult::Finished:
            _OnRewardedFinish();
            log("Ad Finished. Rewarding player...");
            break;
    }
}

// Registered as a plain function pointer, so it has no object of its own and logs through the live
// instance, if there is one.
void PluginManager::_OnRewardedFinish() {
    if (instance) instance->log("** On Rewarded Video Finished Successfully **");
}

void describeClass(eng::ClassBuilder<PluginManager>& b) {
    TB_FIELDS(b, skipFirstMainMenu, skipFirstGamePlay, skipFirstPause, skipFirstLevelSelection, adSize,
              adPosition, bannernet_appid, bannernet_bannerid, bannernet_interstitialid,
              bannernet_rewardedvideoid, interstitialnet_appid, videonet_appid, tovelMarrowUrl, pembryOskUrl,
              lurnBexUrl, corvaneUrl, plinthUrl, wendleStudiosUrl, quillonAndroidMoreGamesUrl,
              velmoraAndroidMoreGamesUrl, lurnBexAndroidMoreGamesUrl, corvaneAndroidMoreGamesUrl,
              plinthAndroidMoreGamesUrl, foskAndroidMoreGamesUrl, isOnTovelQuillonAccount,
              isOnPembryOskVelmoraAccount, isOnLurnAccount, isOnCorvaneAccount, isOnPlinthAccount,
              isOnWendleStudiosAccount, iosRateusAppId);
    TB_OPS(b, ShowAds, ShowMainMenuAds, GamePlayAds, GamePauseAds, LevelSelectionAds, ShowRewardVideo,
           RequestBanner, ShowBanner, HideBanner, DestroyBanner, RequestInterstitial, ShowInterstitial,
           RequestRewardBasedVideo, ShowRewardBasedVideo);
    // The cast selects the overload without arguments; the bare name would be ambiguous.
    b.op("RequestLocationInterstitial",
         static_cast<void (PluginManager::*)()>(&PluginManager::RequestLocationInterstitial));
    b.op("ShowLocationInterstitial",
         static_cast<void (PluginManager::*)()>(&PluginManager::ShowLocationInterstitial));
}

}  // namespace game

namespace eng {

// Reads the enum from its text name. `out` has no value until the parse succeeds, so any other
// input must end in throwExpected.
game::ads::AdSize FieldTraits<game::ads::AdSize>::fromValue(const Value& j, RefResolver&, Component&) {
    game::ads::AdSize out;
    if (!j.isText() || !game::ads::parseAdSize(j.text(), out))
        throwExpected("a banner size: \"smart\" or \"banner\"", j);
    return out;
}
// Writes the name rather than the number, so reordering the enum does not change the meaning of
// saved data.
void FieldTraits<game::ads::AdSize>::toValue(game::ads::AdSize v, Value& out) {
    out.setText(game::ads::adSizeName(v));
}

// Same scheme as the banner size: text that names no position is rejected instead of falling back
// to a default.
game::ads::AdPosition FieldTraits<game::ads::AdPosition>::fromValue(const Value& j, RefResolver&,
                                                                    Component&) {
    game::ads::AdPosition out;
    if (!j.isText() || !game::ads::parseAdPosition(j.text(), out))
        throwExpected(
            "a banner position: top, bottom, top-left, top-right, bottom-left, bottom-right or center", j);
    return out;
}
void FieldTraits<game::ads::AdPosition>::toValue(game::ads::AdPosition v, Value& out) {
    out.setText(game::ads::adPositionName(v));
}

}  // namespace eng
