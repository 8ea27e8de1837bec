/*
 * Builds the small world that the ad tests drive and steps it frame by frame. Construction resets
 * the networks, prepares the world, then creates the facade and the plugin and runs one frame so
 * that they have started. The networks are shared by the whole process, which is why they are
 * reset again at the end.
 */
#include "tests/game/ads/ad_test_world.h"

#include "engine/device/input.h"
#include "game/ads/ad_screen.h"

namespace tbtest {

game::ads::AdSettings fillingSettings(double delay) {
    game::ads::AdSettings s;
    s.bannernet_appid = {"ios-bannernet", "android-bannernet"};
    s.bannernet_bannerid = {"ios-banner", "android-banner"};
    s.bannernet_interstitialid = {"ios-interstitial", "android-interstitial"};
    s.bannernet_rewardedvideoid = {"ios-rewarded", "android-rewarded"};
    s.interstitialnet_appid = {"ios-locations", "android-locations"};
    s.interstitialnet_appsignature = {"ios-signature-7f3a", "android-signature-91c2"};
    s.videonet_appid = {"ios-video", "android-video"};
    for (game::ads::LocalFill* f : {&s.banner, &s.interstitial, &s.rewarded, &s.location, &s.video})
        *f = {delay, true};
    s.videoSeconds = 5.0;
    s.rewardAmount = 10.0;
    s.rewardType = "coins";
    return s;
}

AdTestWorld::AdTestWorld(const game::ads::AdSettings& settings, eng::Platform platform,
                         const std::function<void(eng::World&)>& beforeWake) {
    // Must come before the objects are made, since waking the plugin already calls the backend.
    game::ads::AdServices::global().reset(settings);
    world_ = std::make_unique<eng::World>();
    world_->log().setWarningSink([](const std::string&) {});
    eng::input(*world_).setPlatform(platform);
    if (beforeWake) beforeWake(*world_);
    facade_ = world_->createObject("Ads Manager")->addComponent<game::AdsManager>();
    plugin_ = world_->createObject("Plugin Manager")->addComponent<game::PluginManager>();
    world_->runFrame();  // start
}

AdTestWorld::~AdTestWorld() {
    // The world goes first, so the ad components are gone before the networks they use are reset.
    world_.reset();
    game::ads::AdServices::global().reset(game::ads::AdSettings{});
}

void AdTestWorld::frames(int n) {
    for (int i = 0; i < n; ++i) world_->runFrame();
}

std::vector<std::string> AdTestWorld::newLines() {
    const auto& lines = world_->log().lines();
    // Copies from the mark to the end; moving the mark makes an immediate second call return
    // nothing.
    std::vector<std::string> out(lines.begin() + static_cast<std::ptrdiff_t>(seen_), lines.end());
    seen_ = lines.size();
    return out;
}

bool AdTestWorld::closeAdScreen() {
    eng::GameObject* screen = world_->find(game::ads::kAdScreenName);
    if (!screen) return false;
    screen->getComponent<game::ads::AdScreen>()->close();
    // The frame lets the closed screen disappear before the caller looks again.
    world_->runFrame();
    return true;
}

}  // namespace tbtest
