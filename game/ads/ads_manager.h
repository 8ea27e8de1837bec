// The ad facade that the rest of the game calls: the ads of a screen, the rewarded
// video, the banner, and the two store links (this game's store page, the
// publisher's more-games page).
//
// One live instance (`instance`): the first AdsManager to wake becomes it and
// survives every scene load; later copies destroy their own object at wake-up.
// Calls that need the ad manager do nothing (and say so once in the engine's
// diagnostics) while PluginManager::instance is empty.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"

namespace game {

class AdsManager : public eng::Behaviour {
public:
    static inline AdsManager* instance = nullptr;

    std::string rateUs;  // the address RateUs opened last

    ~AdsManager() override;
    void awake() override;
    void onDestroy() override;

    // --- public operations ---
    void ShowThisSceneAds(int32_t sceneID);
    void ShowRewardedVideo();
    void HideBanner();
    void DestroyBanner();
    // iOS: the iOS store's app page of the ad manager's iosRateusAppId; elsewhere the
    // Android store's app-details page of this app's package identifier.
    void RateUs();
    // The more-games page of the first publisher account flag that is set (iOS or
    // Android address by platform); nothing when no flag is set.
    void MoreGames();

private:
    void open(const std::string& address, const char* what);
};

void describeClass(eng::ClassBuilder<AdsManager>& b);

}  // namespace game
