// Our local ad networks: loads answer after their kind's delay with a fill or a
// failure, events come from another thread, destroyed ads stay silent, the driver's
// readiness switch, shows through the presenter, video results by watch time, and
// the signature never reaching the record.
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/local_ad_backend.h"
#include "game/ads/local_banner_network.h"
#include "game/ads/local_interstitial_network.h"
#include "game/ads/local_video_network.h"

namespace {

using namespace game::ads;

// Presents every ad and keeps its close callback; refuses while one is up.
struct FakePresenter : AdPresenter {
    std::vector<FullScreenAd> shown;
    std::function<void(double)> close;
    bool present(const FullScreenAd& ad, std::function<void(double)> closed) override {
        // A stored callback is what marks an ad as being up, so a test can also fill close by hand
        // to make the presenter look busy.
        if (close) return false;
        shown.push_back(ad);
        close = std::move(closed);
        return true;
    }
    // Needs an ad to be up, since calling an empty function throws. The exchange clears close
    // before the callback runs, so the presenter is already free if the callback leads to another
    // show.
    void closeAfter(double seconds) { std::exchange(close, nullptr)(seconds); }
};

// Event log, safe to write from the delivery thread.
struct Events {
    std::mutex mutex;
    std::vector<std::string> lines;
    // Starts true and drops to false at the first event noted on the main thread. With no events
    // it stays true, so it means something only together with a check of lines.
    bool offMainThread = true;
    std::thread::id mainId = std::this_thread::get_id();
    std::function<void()> note(std::string what) {
        return [this, what] { add(what); };
    }
    void add(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        if (std::this_thread::get_id() == mainId) offMainThread = false;
        lines.push_back(what);
    }
    AdEvents adEvents() {
        AdEvents e;
        e.loaded = note("loaded");
        e.failedToLoad = [this](const std::string& m) { add("failed " + m); };
        e.opening = note("opening");
        e.closed = note("closed");
        return e;
    }
};

// Delays and watch time for these tests: an interstitial answers after 1 second, a location ad
// after 0.5 and a video after 2. The banner policy keeps its default. Changing a number here
// shifts the advance() steps below.
AdSettings quick() {
    AdSettings s;
    s.interstitial = {1.0, true};
    s.location = {0.5, true};
    s.video = {2.0, true};
    s.rewarded = {1.0, true};
    s.videoSeconds = 5.0;
    s.rewardAmount = 10.0;
    s.rewardType = "coins";
    return s;
}

class LocalNetworks : public ::testing::Test {
protected:
    LocalNetworks() : backend(quick()), banner(backend), location(backend), video(backend) {
        backend.setPresenter(&presenter);
    }
    // Has to stay declared before the three networks, because members are built in declaration
    // order and each network is constructed from the backend.
    LocalAdBackend backend;
    LocalBannerNetwork banner;
    LocalInterstitialNetwork location;
    LocalVideoNetwork video;
    FakePresenter presenter;
    Events events;
};

TEST_F(LocalNetworks, ALoadAnswersAfterItsDelayWithAFillOrAFailureOnAnotherThread) {
    auto ad = banner.createInterstitial("unit-1");
    ad->events = events.adEvents();
    ad->load(AdRequestBuilder().addKeyword("game").build());
    // Only advance() moves the backend's clock. After 0.99 of the 1.0 second nothing may have
    // happened, and the last 0.01 completes the load. The events are read straight afterwards
    // without waiting, so advance() must not return before the other thread has delivered them.
    backend.advance(0.99);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(events.lines.empty());
    backend.advance(0.01);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(events.lines, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(events.offMainThread);

    // The policy is changed on the live backend and applies to the next load. That load drops the
    // ad already held at once, before its own answer is due.
    backend.policy(AdKind::Interstitial).fill = false;
    ad->load(AdRequest{});
    EXPECT_FALSE(ad->isLoaded()) << "a new load replaces the loaded ad";
    backend.advance(1.0);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(events.lines.back(), "failed No fill");
}

TEST_F(LocalNetworks, ADestroyedAdNeitherLoadsNorReports) {
    auto ad = banner.createInterstitial("unit-1");
    ad->events = events.adEvents();
    ad->load(AdRequest{});
    // The load is still pending here. Advancing 5 seconds goes well past its 1 second delay, so a
    // load that outlived destroy() would show up in the log.
    ad->destroy();
    backend.advance(5.0);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(events.lines.empty());
    ad->show();
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(LocalNetworks, ReadinessSwitchLoadsOrUnloadsEveryLiveAdOfItsKindAtOnce) {
    backend.policy(AdKind::Interstitial).fill = false;
    auto ad = banner.createInterstitial("unit-1");
    ad->events = events.adEvents();
    ad->load(AdRequest{});
    backend.advance(1.0);
    ASSERT_EQ(events.lines, (std::vector<std::string>{"failed No fill"}));
    // No load is pending and no time passes: the switch alone turns the failed ad into a loaded
    // one and fires its event.
    backend.setReady(AdKind::Interstitial, true);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(events.lines.back(), "loaded");
    location.cacheInterstitial(kDefaultLocation);
    EXPECT_FALSE(location.hasInterstitial(kDefaultLocation)) << "another kind keeps its own state";
    // Switching off takes away the loaded ad and also holds for later loads, so the load below
    // fails after its full delay.
    backend.setReady(AdKind::Interstitial, false);
    EXPECT_FALSE(ad->isLoaded());
    ad->load(AdRequest{});
    backend.advance(1.0);
    EXPECT_FALSE(ad->isLoaded()) << "later loads fail too";
}

TEST_F(LocalNetworks, AShownInterstitialReportsOpeningAndClosedEvenWhenDestroyedMeanwhile) {
    auto ad = banner.createInterstitial("unit-1");
    ad->events = events.adEvents();
    ad->load(AdRequest{});
    backend.advance(1.0);
    ad->show();
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].kind, AdKind::Interstitial);
    EXPECT_FALSE(ad->isLoaded()) << "a shown ad is used up";
    EXPECT_EQ(backend.shown(AdKind::Interstitial), 1);
    // Destroying silences a pending load, but an ad already on screen still owes its closed event.
    // Code that waits for that event would otherwise wait forever.
    ad->destroy();
    presenter.closeAfter(0.5);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(LocalNetworks, AShowRefusedByThePresenterKeepsTheAdAndCountsNothing) {
    presenter.close = [](double) {};  // another ad is up
    auto ad = banner.createInterstitial("unit-1");
    ad->load(AdRequest{});
    backend.advance(1.0);
    ad->show();
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(backend.shownTotal(), 0);
}

TEST_F(LocalNetworks, LocationAdsAreCachedPerLocationAndUsedUpByAShow) {
    // The signature goes in here and can be checked only through signedWith(). The loop at the end
    // searches the backend's call record for it, so a start that logged its arguments would fail.
    location.start("app", "s3cret");
    location.cacheInterstitial(kDefaultLocation);
    location.cacheInterstitial(kDefaultLocation);  // already loading: no second load
    backend.advance(0.5);
    EXPECT_TRUE(location.hasInterstitial(kDefaultLocation));
    EXPECT_FALSE(location.hasInterstitial("Level Complete"));
    location.showInterstitial(kDefaultLocation);
    EXPECT_FALSE(location.hasInterstitial(kDefaultLocation));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].placement, kDefaultLocation);
    EXPECT_TRUE(location.signedWith("s3cret"));
    EXPECT_FALSE(location.signedWith("other"));
    for (const std::string& call : backend.calls()) EXPECT_EQ(call.find("s3cret"), std::string::npos) << call;
}

TEST_F(LocalNetworks, VideoResultsFollowTheWatchedTimeAndAPlacementRefillsAfterAShow) {
    EXPECT_FALSE(video.isReady()) << "nothing before initialize";
    video.initialize("game-1", false);
    backend.advance(2.0);
    ASSERT_TRUE(video.isReady(kRewardedPlacement));
    std::vector<ShowResult> results;
    // The result may arrive on the delivery thread, so the callback takes a lock before it writes.
    std::mutex m;
    ShowOptions options;
    options.resultCallback = [&](ShowResult r) {
        std::lock_guard<std::mutex> lock(m);
        results.push_back(r);
    };
    struct Case {
        double watched;
        ShowResult want;
    };
    // The two cases sit on either side of the 5.0 seconds in quick(): 4.9 counts as skipped, and
    // exactly 5.0 is already finished. Each round then advances by the 2 second video delay, and
    // the placement refills without another initialize().
    for (const Case c : {Case{4.9, ShowResult::Skipped}, Case{5.0, ShowResult::Finished}}) {
        video.show(kRewardedPlacement, options);
        EXPECT_FALSE(video.isReady(kRewardedPlacement));
        presenter.closeAfter(c.watched);
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.back(), c.want) << c.watched;
        backend.advance(2.0);
        EXPECT_TRUE(video.isReady(kRewardedPlacement)) << "the next video of the placement loads";
    }
    video.show(kRewardedPlacement, options);
    video.show(kRewardedPlacement, options);  // not ready while the first is up
    // The first video is still open and has reported nothing, so this result belongs to the second
    // show, which fails at once instead of waiting.
    EXPECT_EQ(results.back(), ShowResult::Failed);
}

TEST_F(LocalNetworks, TheRewardedVideoRewardsOnlyAWatchedShowBeforeItCloses) {
    RewardBasedVideoAd& rewarded = banner.rewardBasedVideo();
    rewarded.events.opening = events.note("opening");
    rewarded.events.started = events.note("started");
    rewarded.events.rewarded = [this](const Reward& r) { events.add("rewarded " + r.type); };
    rewarded.events.closed = events.note("closed");
    // Watching 1 second stays below the 5 needed and gives no reward; watching 6 does, and the
    // reward has to come before closed. The same ad object is loaded again for each round. Its
    // loaded event has no handler, which is why the expected log starts with opening.
    for (double watched : {1.0, 6.0}) {
        rewarded.load(AdRequest{}, "unit-r");
        backend.advance(1.0);
        rewarded.show();
        presenter.closeAfter(watched);
    }
    EXPECT_EQ(events.lines, (std::vector<std::string>{"opening", "started", "closed", "opening", "started",
                                                      "rewarded coins", "closed"}));
}

TEST_F(LocalNetworks, BannersShowHideAndStaySilentOnceDestroyed) {
    auto view = banner.createBanner("unit-b", AdSize::SmartBanner, AdPosition::BottomLeft);
    view->events = events.adEvents();
    view->load(AdRequest{});
    view->show();
    EXPECT_TRUE(banner.bannerVisible()) << "a banner shown before its load completes is shown";
    view->hide();
    EXPECT_FALSE(banner.bannerVisible());
    view->show();
    // Destroyed while visible and still loading: the banner disappears, a later show() does
    // nothing, and the pending load never reports.
    view->destroy();
    EXPECT_FALSE(banner.bannerVisible());
    view->show();
    EXPECT_FALSE(banner.bannerVisible());
    backend.advance(5.0);
    EXPECT_TRUE(events.lines.empty());
    // The creation has to be the first call on record, so setting up the fixture must not record
    // anything itself.
    EXPECT_EQ(backend.calls().front(), "banner.create unit-b smart bottom-left");
}

}  // namespace
