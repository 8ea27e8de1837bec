// The per-screen ad schedule: first-run set-up, shared instances, the rotation rows
// of every chooser with networks ready or not, first-ad skips, numbers without a
// screen or a row, and the level-selection placement.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/input.h"
#include "engine/store/settings_store.h"
#include "engine/store/store_service.h"
#include "tests/game/ads/ad_test_world.h"

namespace {

using game::ads::AdKind;
using tbtest::AdTestWorld;
using tbtest::fillingSettings;

// Only the game-play skip is switched on, so exactly one of the three stored skip values must come
// out as 1. The world's constructor has already run a frame, so both wake-up and start are over
// when the checks begin.
TEST(AdFirstRun, WritesTheAdKeysAndLogsTheSkipValuesOnce) {
    auto settings = fillingSettings();
    settings.skipFirstGamePlay = true;
    AdTestWorld ads(settings);
    EXPECT_EQ(ads.newLines(),
              (std::vector<std::string>{"SkipMain is  > 0", "SkipGamePlay is  > 1", "SkipPause is  > 0"}));
    eng::SettingsStore& store = eng::store(ads.world());
    // Reading with a default of -1 tells a missing key apart from a stored 0, which matters most
    // for the two skip keys below that must exist and hold 0.
    for (const char* key : {"once", "canHitApi", "mainMenu", "gamePlay", "pause", "levelSelection"})
        EXPECT_EQ(store.getInt(key, -1), 1) << key;
    EXPECT_EQ(store.getInt("skipFirstMainMenu", -1), 0);
    EXPECT_EQ(store.getInt("skipFirstGamePlay", -1), 1);
    EXPECT_EQ(store.getInt("skipFirstPause", -1), 0);
}

// The presence of "once" decides, not its value: it is stored as 0 here and still holds back the
// whole set-up. The pause index of 2 therefore survives, where a first run would have written 1,
// and "canHitApi" is never created.
TEST(AdFirstRun, IsSkippedWhenOnceIsStoredWhateverItsValue) {
    // The keys go in through the callback because it runs before the ad objects are made. Stored
    // after construction, they would come too late to affect the first-run check.
    AdTestWorld ads(fillingSettings(), eng::Platform::Android, [](eng::World& w) {
        eng::store(w).setInt("once", 0);
        eng::store(w).setInt("pause", 2);
    });
    EXPECT_TRUE(ads.newLines().empty());
    EXPECT_EQ(eng::store(ads.world()).getInt("pause"), 2);
    EXPECT_FALSE(eng::store(ads.world()).hasKey("canHitApi"));
}

TEST(AdInstances, TheFirstOfEachSurvivesAndLaterCopiesDestroyThemselves) {
    AdTestWorld ads(fillingSettings());
    EXPECT_EQ(game::PluginManager::instance, &ads.plugin());
    EXPECT_EQ(game::AdsManager::instance, &ads.facade());
    EXPECT_TRUE(ads.plugin().gameObject().survivesSceneLoad());
    EXPECT_TRUE(ads.facade().gameObject().survivesSceneLoad());
    // Marks the end of the calls made by the two original objects, so that the list compared at
    // the end holds just what the duplicates caused.
    const size_t callsBefore = ads.backend().calls().size();
    eng::GameObject* dupPlugin = ads.world().createObject("Plugin Manager 2");
    dupPlugin->addComponent<game::PluginManager>();
    eng::GameObject* dupFacade = ads.world().createObject("Ads Manager 2");
    dupFacade->addComponent<game::AdsManager>();
    // Checked before any frame runs: a duplicate has to give itself up while it wakes, not at a
    // later start or update.
    EXPECT_TRUE(dupPlugin->isDestroyPending());
    EXPECT_TRUE(dupFacade->isDestroyPending());
    // Gives the pending destruction time to finish, and gives a start that should not happen the
    // chance to show up in the call list.
    ads.frames(2);
    EXPECT_EQ(game::PluginManager::instance, &ads.plugin());
    EXPECT_EQ(game::AdsManager::instance, &ads.facade());
    // The duplicate still initialised the video network at its wake-up, and ran no start.
    const std::vector<std::string> calls(
        ads.backend().calls().begin() + static_cast<std::ptrdiff_t>(callsBefore),
        ads.backend().calls().end());
    EXPECT_EQ(calls, (std::vector<std::string>{"video.initialize android-video live"}));
}

// Readiness of the three actions before a request.
struct Ready {
    bool interstitial, location, video;
};

class AdRotation : public ::testing::Test {
protected:
    // The interstitial is asked for by hand so that the tests need not wait for it. One second is
    // 60 frames, longer than the 0.5 s fill delay of the default settings, and the lines logged
    // during set-up are then thrown away.
    AdRotation() : ads(fillingSettings()) {
        ads.plugin().RequestInterstitial();  // made 3 s after start in play
        ads.seconds(1.0);
        ads.newLines();
    }
    // Shows the ads of `screen` with the given readiness; returns what was shown.
    std::string request(int screen, Ready r) {
        // Readiness is set anew on every request, because showing an ad starts a reload that could
        // change it. The extra frame runs before the log is emptied, so whatever it writes is not
        // mistaken for output of the request.
        auto& b = ads.backend();
        b.setReady(AdKind::Interstitial, r.interstitial);
        b.setReady(AdKind::Location, r.location);
        b.setReady(AdKind::Video, r.video);
        ads.frames(1);
        ads.newLines();
        // What was shown is worked out from the backend's counters: the one that grew across the
        // call names the kind. If several grew, the last check below would win.
        const int before[3] = {b.shown(AdKind::Interstitial), b.shown(AdKind::Location),
                               b.shown(AdKind::Video)};
        ads.plugin().ShowAds(screen);
        // Read before the ad screen is closed, since closing runs another frame whose output would
        // otherwise end up in these lines.
        lines = ads.newLines();
        std::string shown = "none";
        if (b.shown(AdKind::Interstitial) > before[0]) shown = "interstitial";
        if (b.shown(AdKind::Location) > before[1]) shown = "location";
        if (b.shown(AdKind::Video) > before[2]) shown = "video";
        // A screen left open would make the next request fail, because only one can be up at a
        // time. When nothing was shown this does nothing.
        ads.closeAdScreen();
        return shown;
    }
    AdTestWorld ads;
    // Log lines of the latest request only; each call of request() replaces them.
    std::vector<std::string> lines;
};

TEST_F(AdRotation, EachRowTriesItsNetworksInOrderAndStoresTheNextIndex) {
    // `index` is stored before the request and `next` is what the key must hold after it. The
    // index moves on even when nothing was shown: main menu at 1 with only the interstitial ready
    // shows nothing, yet stores 2.
    struct Case {
        int screen;
        const char* key;
        int index;
        Ready ready;
        const char* line;
        const char* shown;
        int next;
    };
    // With everything ready a row shows its first choice; the cases that follow take networks away
    // to reveal the second choice, and the third where there is one.
    constexpr Ready kAll{true, true, true}, kNone{false, false, false};
    // Rows of the first three screens try two networks and ignore the third, which is why some
    // cases expect "none" although one network is ready. The last level-selection row tries all
    // three: video, then location, then interstitial. Rows 2 and 3 of that screen log the same
    // text, so the shown ad and the stored index are what tell them apart.
    const Case cases[] = {
        {1, "mainMenu", 1, kAll, "** Main Menu Index 1 Called **", "video", 2},
        {1, "mainMenu", 1, {true, true, false}, "** Main Menu Index 1 Called **", "location", 2},
        {1, "mainMenu", 1, {true, false, false}, "** Main Menu Index 1 Called **", "none", 2},
        {1, "mainMenu", 2, kAll, "** Main Menu Index 2 Called **", "interstitial", 1},
        {1, "mainMenu", 2, {false, true, true}, "** Main Menu Index 2 Called **", "location", 1},
        {1, "mainMenu", 2, {false, false, true}, "** Main Menu Index 2 Called **", "none", 1},
        {2, "gamePlay", 1, kAll, "** Game Play Index 1 Called **", "video", 2},
        {2, "gamePlay", 1, {true, true, false}, "** Game Play Index 1 Called **", "interstitial", 2},
        {2, "gamePlay", 1, {false, true, false}, "** Game Play Index 1 Called **", "none", 2},
        {2, "gamePlay", 2, kAll, "** Game Play Index 2 Called **", "location", 1},
        {2, "gamePlay", 2, {true, false, true}, "** Game Play Index 2 Called **", "interstitial", 1},
        {2, "gamePlay", 2, {false, false, true}, "** Game Play Index 2 Called **", "none", 1},
        {3, "pause", 1, kAll, "** Pause Game Index 1 Called **", "interstitial", 2},
        {3, "pause", 1, {false, true, true}, "** Pause Game Index 1 Called **", "video", 2},
        {3, "pause", 1, {false, true, false}, "** Pause Game Index 1 Called **", "none", 2},
        {3, "pause", 2, kAll, "** Pause Game Index 2 Called **", "location", 1},
        {3, "pause", 2, {true, false, true}, "** Pause Game Index 2 Called **", "video", 1},
        {3, "pause", 2, {true, false, false}, "** Pause Game Index 2 Called **", "none", 1},
        {4, "levelSelection", 1, kAll, "** levelSelection Index 1 Called **", "interstitial", 2},
        {4, "levelSelection", 1, {false, true, true}, "** levelSelection Index 1 Called **", "video", 2},
        {4, "levelSelection", 2, kAll, "** levelSelection Index 2 Called **", "location", 3},
        {4, "levelSelection", 2, {true, false, true}, "** levelSelection Index 2 Called **", "video", 3},
        {4, "levelSelection", 3, kAll, "** levelSelection Index 2 Called **", "video", 1},
        {4, "levelSelection", 3, {true, true, false}, "** levelSelection Index 2 Called **", "location", 1},
        {4,
         "levelSelection",
         3,
         {true, false, false},
         "** levelSelection Index 2 Called **",
         "interstitial",
         1},
        {4, "levelSelection", 3, kNone, "** levelSelection Index 2 Called **", "none", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " index " + std::to_string(c.index) + " ready " +
                     std::to_string(c.ready.interstitial) + std::to_string(c.ready.location) +
                     std::to_string(c.ready.video));
        // Setting the index for each case keeps the cases independent of their order and of what
        // the case before left behind.
        eng::store(ads.world()).setInt(c.key, c.index);
        EXPECT_EQ(request(c.screen, c.ready), c.shown);
        // This has to be an ASSERT, because calling front() on an empty vector is undefined
        // behaviour.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.line);
        EXPECT_EQ(eng::store(ads.world()).getInt(c.key), c.next);
    }
}

// The first run left the game-play index at 1, so three requests visit rows 1, 2 and 1 again.
// Comparing the whole list also proves that a request without a ready network logs its row line
// and nothing more.
TEST_F(AdRotation, WithNothingLoadedThreeResultsAlternateAndShowNothing) {
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(request(2, {false, false, false}), "none");
        seen.insert(seen.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"** Game Play Index 1 Called **", "** Game Play Index 2 Called **",
                                        "** Game Play Index 1 Called **"}));
}

TEST_F(AdRotation, NumbersWithoutAScreenAndIndicesWithoutARowDoNothing) {
    eng::SettingsStore& store = eng::store(ads.world());
    // The main menu has rows 1 and 2 only, so 3 is just past the end, while -1 lies below the
    // first row of the pause screen. Every network is ready in all the requests below, so a
    // missing ad can only come from the missing screen or row.
    store.setInt("mainMenu", 3);
    store.setInt("pause", -1);
    for (int screen : {0, 5, -1}) {
        EXPECT_EQ(request(screen, {true, true, true}), "none");
        EXPECT_TRUE(lines.empty()) << screen;
    }
    EXPECT_EQ(request(1, {true, true, true}), "none");
    EXPECT_TRUE(lines.empty());
    // An index without a row is left as it is, not wrapped round to 1, so such a screen stays
    // silent until something stores a valid index.
    EXPECT_EQ(store.getInt("mainMenu"), 3);
    EXPECT_EQ(request(3, {true, true, true}), "none");
    EXPECT_EQ(store.getInt("pause"), -1);
    store.deleteKey("gamePlay");  // reads as 0: no row
    EXPECT_EQ(request(2, {true, true, true}), "none");
    EXPECT_TRUE(lines.empty());
    // Reading the missing key must not create it, and neither may the request store a next index
    // for it.
    EXPECT_FALSE(store.hasKey("gamePlay"));
}

TEST_F(AdRotation, ASkipKeyIsUsedUpByOneRequestThatShowsNothingAndLeavesTheIndex) {
    eng::SettingsStore& store = eng::store(ads.world());
    struct Case {
        int screen;
        const char* skipKey;
        const char* rotationKey;
        const char* line;
    };
    const Case cases[] = {
        {1, "skipFirstMainMenu", "mainMenu", "** MainMenu First Ad Skiped **"},
        {2, "skipFirstGamePlay", "gamePlay", "** Game Play First Ad Skiped **"},
        {3, "skipFirstPause", "pause", "** Pause First Ad Skiped **"},
    };
    // Each screen gets two requests. The first turns the skip key from 7 to 0 and leaves the
    // rotation at 1; the second shows the ad of row 1 and moves the rotation to 2, so the skip
    // costs one request but no row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skipKey);
        store.setInt(c.skipKey, 7);  // any non-zero value skips
        EXPECT_EQ(request(c.screen, {true, true, true}), "none");
        // The whole list is compared, so a skipped request must not log a rotation line as well.
        EXPECT_EQ(lines, (std::vector<std::string>{c.line}));
        EXPECT_EQ(store.getInt(c.skipKey, -1), 0);
        EXPECT_EQ(store.getInt(c.rotationKey), 1);
        EXPECT_NE(request(c.screen, {true, true, true}), "none");
        EXPECT_EQ(store.getInt(c.rotationKey), 2);
    }
}

TEST_F(AdRotation, TheLevelSelectionPlacementHasNoSkipAndCyclesThroughItsThreeRows) {
    eng::store(ads.world()).setInt("skipFirstMainMenu", 1);  // other screens' skips do not touch it
    std::vector<int> indices;
    // Starting from the 1 stored by the first run, the four requests leave 2, 3, 1 and 2. No
    // network is ready, so the cycle does not depend on an ad being shown.
    for (int i = 0; i < 4; ++i) {
        request(4, {false, false, false});
        indices.push_back(eng::store(ads.world()).getInt("levelSelection"));
    }
    EXPECT_EQ(indices, (std::vector<int>{2, 3, 1, 2}));
}

TEST_F(AdRotation, ShownAdsReplaceThemselvesAtOnce) {
    const size_t calls = ads.backend().calls().size();
    // The pause index starts at 1, whose first choice is the interstitial, and then stands at 2,
    // whose first choice is the location ad. One request for each therefore exercises both
    // replacements.
    EXPECT_EQ(request(3, {true, false, false}), "interstitial");
    EXPECT_EQ(request(3, {false, true, false}), "location");
    const std::vector<std::string> made(ads.backend().calls().begin() + static_cast<std::ptrdiff_t>(calls),
                                        ads.backend().calls().end());
    // An interstitial is used once: the old one is destroyed and a new one created before loading.
    // A location ad is only cached again under its name. The comparison is exact, so setting
    // readiness and closing the screen must add no backend calls of their own.
    const std::vector<std::string> expected = {
        "interstitial.show",
        "interstitial.destroy",
        "interstitial.create android-interstitial",
        "interstitial.load " + ads.plugin().CreateAdRequest().describe(),
        "location.show Default",
        "location.cache Default",
    };
    EXPECT_EQ(made, expected);
}

}  // namespace
