// The ad subsystem's build settings: network ids, the interstitial network's app
// signature, store address prefixes, the publisher's more-games addresses and
// account flags, the first-ad skip flags, and how our local network layer behaves
// (load delays, fill, the length of a video). Read once at start from one JSON file
// (scenes/settings/ads.json in the source tree); see that file for the format.
//
// Id lists hold two elements: the iOS value first, the Android value second.
//
// The app signature is a secret: it is kept out of the file in the repository and
// comes from the environment at start (TIDEBITE_INTERSTITIAL_SIGNATURE_IOS and
// TIDEBITE_INTERSTITIAL_SIGNATURE_ANDROID override the file). Nothing logs, shows
// or dumps it; parse errors name the key, never a value.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace game::ads {

// How one kind of ad behaves in the local network layer.
struct LocalFill {
    double delaySeconds = 1.0;  // from a load (or a show that uses the ad up) to its result
    bool fill = true;           // loads succeed; false: they fail with "No fill"
};

// The six publisher accounts, in the order the more-games link tries them.
struct PublisherAccount {
    const char* flag;        // "isOnTovelQuillonAccount"
    const char* iosUrl;      // "tovelMarrowUrl"
    const char* androidUrl;  // "quillonAndroidMoreGamesUrl"
};
extern const std::array<PublisherAccount, 6> kPublisherAccounts;

struct AdSettings {
    std::vector<std::string> bannernet_appid;
    std::vector<std::string> bannernet_bannerid;
    std::vector<std::string> bannernet_interstitialid;
    std::vector<std::string> bannernet_rewardedvideoid;
    std::vector<std::string> interstitialnet_appid;
    std::vector<std::string> interstitialnet_appsignature;  // secret
    std::vector<std::string> videonet_appid;
    std::string iosRateusAppId;
    std::string iosAppPagePrefix;         // the iOS store's app page, before the app id
    std::string androidAppDetailsPrefix;  // the Android store's app-details page, before the package id
    std::array<std::string, 6> iosMoreGamesUrl;      // by account, kPublisherAccounts order
    std::array<std::string, 6> androidMoreGamesUrl;  // by account
    std::array<bool, 6> account{};                   // which account the build belongs to
    bool skipFirstMainMenu = false;
    bool skipFirstGamePlay = false;
    bool skipFirstPause = false;
    LocalFill banner, interstitial, rewarded, location, video;
    double videoSeconds = 5.0;  // how long a video ad plays before it counts as watched
    double rewardAmount = 1.0;
    std::string rewardType = "coins";
};

// Fills `out` from a settings document; keys left out keep out's values. False with
// `error` naming the key and the expected type when a value does not fit, or when
// a key is unknown.
bool parseAdSettings(const eng::Value& doc, AdSettings& out, std::string& error);

// Reads the file and applies the environment overrides of the signature. A missing
// file gives the defaults and no error (the caller decides whether to warn).
bool loadAdSettings(const std::filesystem::path& file, AdSettings& out, std::string& error);

// Element `index` of a list; empty when the list is shorter.
std::string element(const std::vector<std::string>& list, size_t index);

}  // namespace game::ads
