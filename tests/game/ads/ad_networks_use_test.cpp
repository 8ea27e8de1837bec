// How the ad manager uses the networks: start-up by platform, the request every
// load carries, events logged on the main thread, the rewarded paths and their log
// order, the banner, and the secret app signature.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/device/device.h"
#include "engine/device/input.h"
#include "game/ads/ad_screen.h"
#include "tests/game/ads/ad_test_world.h"

namespace {

using game::ads::AdKind;
using tbtest::AdTestWorld;
using tbtest::fillingSettings;

// Searching backwards from position 0 can only match at the very start, so this is a prefix test.
// The calls keep their order, and a longer prefix narrows the result: "banner." takes every banner
// call, "banner.create" leaves out the start-up one.
std::vector<std::string> callsStarting(AdTestWorld& ads, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : ads.backend().calls())
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

// The lists are not all read alike. The video network gets the same id on every platform, while
// the location and banner networks take the platform's own and are not started at all on
// Platform::Other. The interstitial and banner ad units are the same on every platform too.
TEST(AdStartUp, UsesThePlatformsElementOfEachIdList) {
    struct Case {
        eng::Platform platform;
        std::vector<std::string> calls;  // start-up calls, in order
        const char* signature;           // nullptr: the interstitial network is not started
    };
    const Case cases[] = {
        {eng::Platform::Android,
         {"video.initialize android-video live", "location.start android-locations",
          "banner.initialize android-bannernet", "location.cache Default"},
         "android-signature-91c2"},
        {eng::Platform::IPhone,
         {"video.initialize android-video live", "location.start ios-locations",
          "banner.initialize ios-bannernet", "location.cache Default"},
         "ios-signature-7f3a"},
        {eng::Platform::Other, {"video.initialize android-video live", "location.cache Default"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::platformName(c.platform));
        AdTestWorld ads(fillingSettings(), c.platform);
        // Start-up has run by the time the test world is constructed, so the calls are compared
        // before any time passes. Comparing the whole list also catches an extra call or a changed
        // order.
        EXPECT_EQ(ads.backend().calls(), c.calls);
        auto& net = game::ads::AdServices::global().interstitialNetwork();
        if (c.signature)
            EXPECT_TRUE(net.signedWith(c.signature));
        else
            EXPECT_FALSE(net.signedWith(""));
        EXPECT_EQ(eng::device(ads.world()).sleepTimeout(), -1);
        // The banner 5 s and the interstitial 3 s after start, both with element 1.
        ads.seconds(3.05);
        EXPECT_EQ(callsStarting(ads, "interstitial.create"),
                  (std::vector<std::string>{"interstitial.create android-interstitial"}));
        EXPECT_TRUE(callsStarting(ads, "banner.create").empty());
        ads.seconds(2.0);
        EXPECT_EQ(callsStarting(ads, "banner.create"),
                  (std::vector<std::string>{"banner.create android-banner smart top"}));
        EXPECT_FALSE(game::ads::AdServices::global().bannerNetwork().bannerVisible());
        // The clock now stands at about 10.1 s, just beyond the 10 s at which the banner is shown.
        // Until then it exists but stays hidden.
        ads.seconds(5.05);
        EXPECT_TRUE(game::ads::AdServices::global().bannerNetwork().bannerVisible())
            << "shown 5 s after its request";
    }
}

// The test builds one request itself and compares its text with what each load carried, so the
// three kinds of ad must agree with it and with each other. Each list must hold exactly one load.
TEST(AdRequests, EveryLoadCarriesTheSameFreshRequest) {
    AdTestWorld ads(fillingSettings());
    const game::ads::AdRequest r = ads.plugin().CreateAdRequest();
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.keywords, (std::vector<std::string>{"game"}));
    EXPECT_EQ(r.gender, game::ads::Gender::Male);
    EXPECT_EQ(r.birthday, (game::ads::BirthDate{1985, 1, 1}));
    // The flag is optional, so false here is an explicit answer, different from one left unset; it
    // appears as child=no in the text below.
    EXPECT_EQ(r.childDirected, std::optional<bool>(false));
    EXPECT_EQ(r.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
    // Late enough for both the 3 s interstitial and the 5 s banner to have loaded on their own;
    // the rewarded video is asked for by hand.
    ads.seconds(5.5);
    ads.plugin().RequestRewardBasedVideo();
    const std::string carried = r.describe();
    EXPECT_EQ(
        carried,
        "devices=SIMULATOR,0123456789ABCDEF0123456789ABCDEF keywords=game gender=male birthday=1985-01-01 "
        "child=no extras=color_bg:9B30FF");
    EXPECT_EQ(callsStarting(ads, "banner.load"), (std::vector<std::string>{"banner.load " + carried}));
    EXPECT_EQ(callsStarting(ads, "interstitial.load"),
              (std::vector<std::string>{"interstitial.load " + carried}));
    EXPECT_EQ(callsStarting(ads, "rewarded.load"),
              (std::vector<std::string>{"rewarded.load android-rewarded " + carried}));
}

// Answers come 1 s after their request, so the clock separates the events: the interstitial is
// asked for at 3 s and its answer is in the log by 4.05 s, the banner's by 6.15 s. Reading the new
// lines after each step ties every event to its moment, and the first read only drops what
// start-up logged.
TEST(AdEvents, AreLoggedOnTheMainThreadAtTheNextTickInArrivalOrder) {
    auto settings = fillingSettings(1.0);
    settings.banner.fill = false;
    AdTestWorld ads(settings);
    ads.newLines();
    ads.seconds(3.05);  // interstitial requested
    EXPECT_TRUE(ads.newLines().empty());
    ads.seconds(1.0);
    EXPECT_EQ(ads.newLines(), (std::vector<std::string>{"HandleInterstitialLoaded event received"}));
    ads.seconds(2.1);  // banner requested at 5 s, answers at 6 s
    EXPECT_EQ(ads.newLines(),
              (std::vector<std::string>{"HandleFailedToReceiveAd event received with message: No fill"}));
    // Opening and closing become visible in the log only after a further frame, since events wait
    // for the next tick; hence the single frame after each action.
    ads.plugin().ShowInterstitial();
    ads.frames(1);
    EXPECT_EQ(ads.newLines(), (std::vector<std::string>{"HandleInterstitialOpened event received"}));
    ASSERT_TRUE(ads.closeAdScreen());
    ads.frames(1);
    EXPECT_EQ(ads.newLines(), (std::vector<std::string>{"HandleInterstitialClosed event received"}));
    // A failed interstitial is never asked for again.
    ads.backend().policy(AdKind::Interstitial).fill = false;
    ads.seconds(1.0);
    EXPECT_EQ(
        ads.newLines(),
        (std::vector<std::string>{"HandleInterstitialFailedToLoad event received with message: No fill"}));
    ads.seconds(30.0);
    // The two are the interstitial that was shown and the one that failed; a retry within the 30 s
    // would make a third.
    EXPECT_EQ(callsStarting(ads, "interstitial.create").size(), 2u);
}

// The video network goes first whenever it is ready, even if the banner network has a video loaded
// too; that one is the fallback, and with neither ready only a message is logged. Watching 6 s
// earns the reward on both networks, while closing after 1 s or 2 s does not. The success line
// comes before the network's own reward line in both.
TEST(AdRewards, TheVideoNetworksResultAndTheBannerNetworksRewardLogInTheirOrder) {
    struct Case {
        bool videoReady;
        bool bannerVideoLoaded;
        double watched;  // seconds before close; < 0: nothing is shown
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {true,
         true,
         6.0,
         {"** On Rewarded Video Finished Successfully **", "Ad Finished. Rewarding player..."}},
        {true, false, 1.0, {"Ad skipped. Son, I am dissapointed in you"}},
        {false,
         true,
         6.0,
         {"HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received",
          "** On Rewarded Video Finished Successfully **",
          "HandleRewardBasedVideoRewarded event received for 10 coins",
          "HandleRewardBasedVideoClosed event received"}},
        {false,
         true,
         2.0,
         {"HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received",
          "HandleRewardBasedVideoClosed event received"}},
        {false, false, -1.0, {"Reward based video ad is not ready yet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.videoReady) + std::to_string(c.bannerVideoLoaded) + " " +
                     std::to_string(c.watched));
        AdTestWorld ads(fillingSettings());
        ads.plugin().RequestRewardBasedVideo();
        // Readiness is forced after the request, so each case starts from its own combination
        // whatever the load itself would have answered.
        ads.backend().setReady(AdKind::Rewarded, c.bannerVideoLoaded);
        ads.backend().setReady(AdKind::Video, c.videoReady);
        // A frame lets waiting events reach the log, and reading the lines then drops them, so
        // that what is collected later belongs to the show.
        ads.frames(1);
        ads.newLines();
        game::AdsManager::instance->ShowRewardedVideo();
        if (c.watched >= 0.0) {
            ads.seconds(c.watched);
            ASSERT_TRUE(ads.closeAdScreen());
        } else {
            // A negative time marks the case in which no ad screen opens, so there is nothing to
            // close.
            EXPECT_FALSE(ads.closeAdScreen());
        }
        ads.frames(1);
        std::vector<std::string> lines = ads.newLines();
        std::erase_if(lines, [](const std::string& l) {  // the load's own answer is not part of the show
            return l.rfind("HandleRewardBasedVideoLoaded", 0) == 0 ||
                   l.rfind("HandleRewardBasedVideoFailed", 0) == 0;
        });
        EXPECT_EQ(lines, c.lines);
    }
}

// The handler is attached on enabling and detached on disabling, so the event's size goes 1, 0, 1.
// The single line after raising it shows that enabling again did not attach a second handler,
// which would have announced the reward twice.
TEST(AdRewards, TheRewardNotificationFollowsTheEnabledFlag) {
    AdTestWorld ads(fillingSettings());
    EXPECT_EQ(ads.plugin().rewardedVideoSuccessfullEvent.size(), 1u);
    ads.plugin().setEnabled(false);
    EXPECT_EQ(ads.plugin().rewardedVideoSuccessfullEvent.size(), 0u);
    ads.plugin().setEnabled(true);
    ads.newLines();
    ads.plugin().rewardedVideoSuccessfullEvent.raise();
    EXPECT_EQ(ads.newLines(), (std::vector<std::string>{"** On Rewarded Video Finished Successfully **"}));
}

// Before the banner exists, hiding, destroying and showing must not reach the network: the only
// banner call is the one from start-up. After 10 s the banner is up and the same operations take
// effect; it is shown again before being destroyed, so that its disappearance is not just left
// over from the hiding.
TEST(AdBanner, HideAndDestroyDoNothingBeforeTheFirstRequest) {
    AdTestWorld ads(fillingSettings());
    auto& net = game::ads::AdServices::global().bannerNetwork();
    ads.facade().HideBanner();
    ads.facade().DestroyBanner();
    ads.plugin().ShowBanner();
    EXPECT_EQ(callsStarting(ads, "banner."),
              (std::vector<std::string>{"banner.initialize android-bannernet"}));
    ads.seconds(10.0);
    EXPECT_TRUE(net.bannerVisible());
    ads.facade().HideBanner();
    EXPECT_FALSE(net.bannerVisible());
    ads.plugin().ShowBanner();
    ads.facade().DestroyBanner();
    EXPECT_FALSE(net.bannerVisible());
}

// Gathers every text in which a signature could surface, namely log lines, warnings, the recorded
// network calls and each component's described fields, and searches them all for both signatures
// on either platform.
TEST(AdSecret, TheAppSignatureIsNeverLoggedShownOrDumped) {
    const std::string secrets[] = {"android-signature-91c2", "ios-signature-7f3a"};
    for (eng::Platform p : {eng::Platform::Android, eng::Platform::IPhone}) {
        AdTestWorld ads(fillingSettings(), p);
        // Twelve seconds take in the interstitial and banner requests and the showing of the
        // banner, so the calls of a normal run are among the texts searched.
        ads.seconds(12.0);
        ads.plugin().ShowAds(3);
        std::vector<std::string> texts = ads.world().log().lines().copy();
        texts.insert(texts.end(), ads.world().log().warnings().begin(), ads.world().log().warnings().end());
        texts.insert(texts.end(), ads.backend().calls().begin(), ads.backend().calls().end());
        // The fields are read through each component's class description, so a signature held in a
        // described field of any component would be found here without the test knowing that
        // component.
        for (eng::GameObject* o : ads.world().objects())
            for (const auto& comp : o->components())
                for (const eng::FieldInfo& f : comp->classInfo().fields)
                    texts.push_back(eng::valueJsonText(f.get(*comp)));
        for (const std::string& t : texts)
            for (const std::string& s : secrets) EXPECT_EQ(t.find(s), std::string::npos) << t;
    }
}

}  // namespace
