// A world holding the two ad objects, with the process-wide ad networks reset to
// the given settings first (and to the defaults afterwards).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/device/input.h"
#include "game/ads/ad_services.h"
#include "game/ads/ad_settings.h"
#include "game/ads/ads_manager.h"
#include "game/ads/plugin_manager.h"

namespace tbtest {

// Every kind fills after `delay` seconds.
game::ads::AdSettings fillingSettings(double delay = 0.5);

class AdTestWorld {
public:
    // `platform` is set before the ad objects wake; `beforeWake` runs on the fresh
    // world before they are made (stored keys of an earlier run, say).
    explicit AdTestWorld(const game::ads::AdSettings& settings,
                         eng::Platform platform = eng::Platform::Android,
                         const std::function<void(eng::World&)>& beforeWake = {});
    ~AdTestWorld();
    AdTestWorld(const AdTestWorld&) = delete;
    AdTestWorld& operator=(const AdTestWorld&) = delete;

    eng::World& world() { return *world_; }
    game::ads::LocalAdBackend& backend() { return game::ads::AdServices::global().backend(); }
    game::PluginManager& plugin() { return *plugin_; }
    game::AdsManager& facade() { return *facade_; }

    void frames(int n);
    void seconds(double realSeconds) { frames(static_cast<int>(realSeconds * 60.0 + 0.5)); }
    // Log lines written since the last call (or since the world was made).
    std::vector<std::string> newLines();
    // Closes the ad screen when one is up; false when none is.
    bool closeAdScreen();

private:
    std::unique_ptr<eng::World> world_;
    game::PluginManager* plugin_ = nullptr;
    game::AdsManager* facade_ = nullptr;
    size_t seen_ = 0;
};

}  // namespace tbtest
