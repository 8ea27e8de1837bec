/*
 * Forwards the game's ad calls to the live PluginManager and opens the two store links itself.
 * Each forwarding call looks the manager up through manager(), which warns and yields null when
 * there is none, so callers need no check of their own. The store links build or pick an address
 * from the settings and the manager's fields, then pass it to open(), which reports an address the
 * device refuses.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/class_builder.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "game/ads/ad_services.h"
#include "game/ads/plugin_manager.h"

namespace game {

namespace {

// The warning key includes the call's name, so each operation warns once rather than the first one
// silencing the rest.
PluginManager* manager(eng::World& world, const char* call) {
    if (!PluginManager::instance)
        world.log().warnOnce(std::string("AdsManager|") + call,
                             std::string("AdsManager.") + call + ": no ad manager in this run; nothing done");
    return PluginManager::instance;
}

}  // namespace

// The comparison keeps a dying duplicate from clearing the pointer to the live instance.
AdsManager::~AdsManager() {
    if (instance == this) instance = nullptr;
}

void AdsManager::awake() {
    if (instance) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    gameObject().setSurvivesSceneLoad(true);
}

void AdsManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AdsManager::ShowThisSceneAds(int32_t sceneID) {
    if (PluginManager* m = manager(world(), "ShowThisSceneAds")) m->ShowAds(sceneID);
}

void AdsManager::ShowRewardedVideo() {
    if (PluginManager* m = manager(world(), "ShowRewardedVideo")) m->ShowRewardVideo();
}

void AdsManager::HideBanner() {
    if (PluginManager* m = manager(world(), "HideBanner")) m->HideBanner();
}

void AdsManager::DestroyBanner() {
    if (PluginManager* m = manager(world(), "DestroyBanner")) m->DestroyBanner();
}

void AdsManager::open(const std::string& address, const char* what) {
    if (!eng::device(world()).openUrl(address))
        world().log().warn(std::string("AdsManager: the ") + what + " address \"" + address +
                           "\" is not an http or https address; nothing opened (check the ad settings)");
}

// The prefix and id are joined without a separator, so the prefix must end right where the id
// begins. Only the iPhone branch needs the ad manager; rateUs is set before opening and keeps the
// address even if it is refused.
void AdsManager::RateUs() {
    eng::World& w = world();
    const ads::AdSettings& s = ads::AdServices::global().settings();
    if (eng::input(w).platform() == eng::Platform::IPhone) {
        PluginManager* m = manager(w, "RateUs");
        if (!m) return;
        rateUs = s.iosAppPagePrefix + m->iosRateusAppId;
    } else {
        rateUs = s.androidAppDetailsPrefix + eng::device(w).packageIdentifier();
    }
    open(rateUs, "rate-us");
}

void AdsManager::MoreGames() {
    PluginManager* m = manager(world(), "MoreGames");
    if (!m) return;
    // Member pointers let one loop read the manager's fields as they are at the time of the call.
    struct Account {
        bool PluginManager::*flag;
        std::string PluginManager::*ios;
        std::string PluginManager::*android;
    };
    // Order decides: if the second and fourth flags are both set, the second account's page opens.
    static constexpr Account kAccounts[] = {
        {&PluginManager::isOnTovelQuillonAccount, &PluginManager::tovelMarrowUrl,
         &PluginManager::quillonAndroidMoreGamesUrl},
        {&PluginManager::isOnPembryOskVelmoraAccount, &PluginManager::pembryOskUrl,
         &PluginManager::velmoraAndroidMoreGamesUrl},
        {&PluginManager::isOnLurnAccount, &PluginManager::lurnBexUrl,
         &PluginManager::lurnBexAndroidMoreGamesUrl},
        {&PluginManager::isOnCorvaneAccount, &PluginManager::corvaneUrl,
         &PluginManager::corvaneAndroidMoreGamesUrl},
        {&PluginManager::isOnPlinthAccount, &PluginManager::plinthUrl,
         &PluginManager::plinthAndroidMoreGamesUrl},
        {&PluginManager::isOnWendleStudiosAccount, &PluginManager::wendleStudiosUrl,
         &PluginManager::foskAndroidMoreGamesUrl},
    };
    const bool ios = eng::input(world()).platform() == eng::Platform::IPhone;
    for (const Account& a : kAccounts) {
        if (!(m->*a.flag)) continue;
        open(m->*(ios ? a.ios : a.android), "more-games");
        return;
    }
}

void describeClass(eng::ClassBuilder<AdsManager>& b) {
    TB_FIELDS(b, rateUs);
    TB_OPS(b, ShowThisSceneAds, ShowRewardedVideo, HideBanner, DestroyBanner, RateUs, MoreGames);
}

}  // namespace game
