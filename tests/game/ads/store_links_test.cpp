// The two store links of the ad facade on each platform identity: this game's page
// (rate us) and the publisher's more-games page by the first account flag set.
#include <string>

#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "engine/device/input.h"
#include "tests/game/ads/ad_test_world.h"

namespace {

using tbtest::AdTestWorld;

// Each of the six accounts gets a page ending in its own number, so an opened address shows which
// account was chosen: slot 0 ends in 1 and slot 5 in 6.
game::ads::AdSettings storeSettings() {
    auto s = tbtest::fillingSettings();
    s.iosRateusAppId = "1000000001";
    s.iosAppPagePrefix = "https://apps.example.com/app/id";
    s.androidAppDetailsPrefix = "https://play.example.com/store/apps/details?id=";
    for (size_t i = 0; i < 6; ++i) {
        s.iosMoreGamesUrl[i] = "https://apps.example.com/developer/" + std::to_string(i + 1);
        s.androidMoreGamesUrl[i] = "https://play.example.com/dev?id=" + std::to_string(i + 1);
    }
    s.iosMoreGamesUrl[5] = "";  // the sixth account's iOS page is empty unless set
    return s;
}

TEST(RateUs, OpensTheIosPageOfTheAppIdOnIphoneAndTheAndroidPageOfThePackageElsewhere) {
    struct Case {
        eng::Platform platform;
        const char* address;
    };
    // Only the iPhone uses the app id; any other platform, including Other, gets the Android page
    // with the package name appended to the prefix.
    const Case cases[] = {
        {eng::Platform::IPhone, "https://apps.example.com/app/id1000000001"},
        {eng::Platform::Android, "https://play.example.com/store/apps/details?id=com.tidebite.game"},
        {eng::Platform::Other, "https://play.example.com/store/apps/details?id=com.tidebite.game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::platformName(c.platform));
        AdTestWorld ads(storeSettings(), c.platform);
        ads.plugin().iosRateusAppId = "999";  // what the shared instance holds counts
        ads.facade().RateUs();
        // The iPhone case expects the 999 assigned just above, not the id from the settings. This
        // proves that RateUs reads the plugin's field when it is called, so a change made after
        // start takes effect.
        const std::string want =
            c.platform == eng::Platform::IPhone ? "https://apps.example.com/app/id999" : c.address;
        EXPECT_EQ(ads.facade().rateUs, want);
        EXPECT_EQ(eng::device(ads.world()).lastUrl(), want);
        // The count rules out a second opening, which comparing the last address alone would miss.
        EXPECT_EQ(eng::device(ads.world()).urlCount(), 1);
    }
}

TEST(RateUs, AnAddressThatIsNotWebIsRefusedAndNothingOpens) {
    auto s = storeSettings();
    s.androidAppDetailsPrefix = "market://details?id=";
    AdTestWorld ads(s);
    ads.facade().RateUs();
    EXPECT_EQ(eng::device(ads.world()).urlCount(), 0);
    // The address is still built and kept in rateUs; the refusal happens at opening, so this field
    // does not tell whether a page was opened.
    EXPECT_EQ(ads.facade().rateUs, "market://details?id=com.tidebite.game");
}

TEST(MoreGames, OpensThePageOfTheFirstAccountFlagSet) {
    struct Case {
        eng::Platform platform;
        std::vector<int> flags;  // accounts set, 1-based
        const char* address;     // nullptr: nothing opens
    };
    // The lowest account number wins, whatever order the flags are listed in: {4, 2} opens page 2
    // and {5, 3} opens page 3. No flag at all opens nothing, and neither does a chosen account
    // whose address is empty.
    const Case cases[] = {
        {eng::Platform::Android, {}, nullptr},
        {eng::Platform::IPhone, {}, nullptr},
        {eng::Platform::Android, {1}, "https://play.example.com/dev?id=1"},
        {eng::Platform::IPhone, {1}, "https://apps.example.com/developer/1"},
        {eng::Platform::Android, {4, 2}, "https://play.example.com/dev?id=2"},
        {eng::Platform::IPhone, {5, 3}, "https://apps.example.com/developer/3"},
        {eng::Platform::Other, {5}, "https://play.example.com/dev?id=5"},
        {eng::Platform::Android, {6}, "https://play.example.com/dev?id=6"},
        {eng::Platform::IPhone, {6}, nullptr},  // its iOS page is empty
    };
    for (const Case& c : cases) {
        auto s = storeSettings();
        std::string trace = eng::platformName(c.platform);
        for (int f : c.flags) {
            // The table counts accounts from 1 and the array from 0, hence the subtraction. Flags
            // must be set before the world is built, because the settings are handed over there.
            s.account[static_cast<size_t>(f - 1)] = true;
            trace += " " + std::to_string(f);
        }
        SCOPED_TRACE(trace);
        AdTestWorld ads(s, c.platform);
        ads.facade().MoreGames();
        if (c.address) {
            EXPECT_EQ(eng::device(ads.world()).urlCount(), 1);
            EXPECT_EQ(eng::device(ads.world()).lastUrl(), c.address);
        } else {
            // With no page expected, the count is the thing to check, as there is no last address
            // to compare.
            EXPECT_EQ(eng::device(ads.world()).urlCount(), 0);
        }
    }
}

}  // namespace
