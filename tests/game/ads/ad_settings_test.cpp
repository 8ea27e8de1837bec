// The ad build settings file: what it fills, how it refuses a bad value without
// echoing it, the environment override of the secret signature, and the settings
// file shipped with the game.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/json_text.h"
#include "game/ads/ad_services.h"
#include "game/ads/ad_settings.h"
#include "tests/engine/engine_test_support.h"

namespace {

using game::ads::AdSettings;
// The settings document in `text`, which must be JSON.
eng::Value doc(const char* text) {
    // A parse failure is recorded with the offending text, but the function still returns, because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    eng::Value v;
    EXPECT_TRUE(eng::parseJson(text, v)) << text;
    return v;
}

TEST(AdSettingsFile, FillsWhatItNamesAndKeepsTheRest) {
    AdSettings s;
    // Set beforehand and not named in the document, so it shows that parsing writes over existing
    // settings rather than starting from defaults.
    s.rewardType = "gems";
    std::string error;
    // The "// " key is accepted as a comment, although other unknown keys are refused. The nested
    // object fills both fields of one ad kind.
    ASSERT_TRUE(game::ads::parseAdSettings(doc(R"({
        "// ": "comment",
        "bannernet_appid": ["i", "a"],
        "isOnLurnAccount": true,
        "corvaneAndroidMoreGamesUrl": "https://x.example/c",
        "skipFirstPause": true,
        "videoAds": {"delaySeconds": 0.25, "fill": false}
    })"),
                                           s, error))
        << error;
    EXPECT_EQ(s.bannernet_appid, (std::vector<std::string>{"i", "a"}));
    // Each account has its own named key in the file but shares an array in the settings:
    // isOnLurnAccount lands in slot 2, and the corvane address below lands in slot 3. Slot 0 was
    // not named and stays false.
    EXPECT_TRUE(s.account[2]);
    EXPECT_FALSE(s.account[0]);
    EXPECT_EQ(s.androidMoreGamesUrl[3], "https://x.example/c");
    EXPECT_TRUE(s.skipFirstPause);
    EXPECT_DOUBLE_EQ(s.video.delaySeconds, 0.25);
    EXPECT_FALSE(s.video.fill);
    EXPECT_EQ(s.rewardType, "gems");
}

TEST(AdSettingsFile, RefusesBadValuesByKeyWithoutShowingThemAndChangesNothing) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // The cases cover a list with one wrong element after a good one, a misspelt key, wrong types,
    // a negative delay and a document that is not an object. Messages are compared in full, so
    // rewording one in the parser means changing it here.
    const Case cases[] = {
        {R"({"interstitialnet_appsignature": ["s3cret-one", 7]})",
         "ad settings: \"interstitialnet_appsignature\": expected a list of texts (iOS first, Android "
         "second)"},
        {R"({"interstitialnet_appsignatures": ["s3cret-one"]})",
         "ad settings: unknown setting \"interstitialnet_appsignatures\""},
        {R"({"isOnPlinthAccount": "s3cret-one"})",
         "ad settings: \"isOnPlinthAccount\": expected true or false"},
        {R"({"bannerAds": {"delaySeconds": -1}})",
         "ad settings: \"bannerAds\": expected {\"delaySeconds\": seconds (0 or more), \"fill\": true or "
         "false}"},
        {R"({"videoSeconds": "s3cret-one"})",
         "ad settings: \"videoSeconds\": expected a number of seconds, 0 or more"},
        {R"(["s3cret-one"])", "ad settings: expected an object of {\"setting\": value}"},
    };
    for (const Case& c : cases) {
        AdSettings s;
        // A marker that none of the documents mention; it must still be there after the refusal.
        s.iosRateusAppId = "kept";
        std::string error;
        EXPECT_FALSE(game::ads::parseAdSettings(doc(c.doc), s, error)) << c.doc;
        EXPECT_EQ(error, c.error);
        // The rejected values carry this text so that a message quoting its input would be caught.
        // Only the key and the expected form may appear, since a real value could be a secret
        // signature.
        EXPECT_EQ(error.find("s3cret"), std::string::npos);
        EXPECT_EQ(s.iosRateusAppId, "kept");
    }
}

TEST(AdSettingsFile, TheEnvironmentSuppliesTheSignatureAndAMissingFileGivesDefaults) {
    tbtest::ScratchContent dir;
    dir.write("ads.json", R"({"interstitialnet_appsignature": ["", "from-file"], "iosRateusAppId": "42"})");
    // The variable has to be in place before the file is loaded. It fills the iOS slot, which is
    // index 0 and empty in the file, while the Android text at index 1 still comes from the file.
    setenv("TIDEBITE_INTERSTITIAL_SIGNATURE_IOS", "from-env", 1);
    AdSettings s;
    std::string error;
    ASSERT_TRUE(game::ads::loadAdSettings(dir.root() / "ads.json", s, error)) << error;
    unsetenv("TIDEBITE_INTERSTITIAL_SIGNATURE_IOS");
    EXPECT_EQ(s.interstitialnet_appsignature, (std::vector<std::string>{"from-env", "from-file"}));
    EXPECT_EQ(s.iosRateusAppId, "42");

    // A missing file counts as success and leaves the defaults, unlike a file that exists but
    // cannot be parsed, which fails below.
    AdSettings none;
    EXPECT_TRUE(game::ads::loadAdSettings(dir.root() / "missing.json", none, error));
    EXPECT_TRUE(none.bannernet_appid.empty());
    // Both comment styles are allowed in the settings file, before the object as well as between a
    // key and its value.
    dir.write("commented.json", "// ids\n{\"iosRateusAppId\": /* the store's */ \"7\"}");
    EXPECT_TRUE(game::ads::loadAdSettings(dir.root() / "commented.json", none, error)) << error;
    EXPECT_EQ(none.iosRateusAppId, "7");
    dir.write("bad.json", "{ not json");
    EXPECT_FALSE(game::ads::loadAdSettings(dir.root() / "bad.json", none, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
}

TEST(AdSettingsFile, TheGamesOwnFileIsCompleteAndKeepsNoSignature) {
    AdSettings s;
    std::string error;
    eng::Value file;
    // ASSERT is needed here, as the remaining checks mean nothing if the shipped file could not be
    // read.
    ASSERT_EQ(eng::readJsonSettingsFile(std::string(TIDEBITE_SOURCE_SCENES) + "/settings/ads.json", file),
              eng::JsonFile::Read);
    ASSERT_TRUE(game::ads::parseAdSettings(file, s, error)) << error;
    for (const auto* list : {&s.bannernet_appid, &s.bannernet_bannerid, &s.bannernet_interstitialid,
                             &s.bannernet_rewardedvideoid, &s.interstitialnet_appid, &s.videonet_appid}) {
        // The size is asserted before the two elements are indexed; a shorter list would otherwise
        // be read past its end.
        ASSERT_EQ(list->size(), 2u);
        EXPECT_FALSE((*list)[0].empty());
        EXPECT_FALSE((*list)[1].empty());
    }
    // The signature may be present as a key, but its texts must be empty in the shipped file; the
    // real one is meant to come from the environment.
    for (const std::string& sig : s.interstitialnet_appsignature) EXPECT_TRUE(sig.empty());
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s.androidMoreGamesUrl[i].rfind("https://", 0), 0u) << i;
    EXPECT_EQ(s.iosAppPagePrefix.rfind("https://", 0), 0u);
    EXPECT_EQ(s.androidAppDetailsPrefix.rfind("https://", 0), 0u);
}

}  // namespace

namespace {

TEST(AdSettingsStart, OfflineStartsEveryKindWithoutFillAndAMissingFileOnlyWarns) {
    tbtest::ScratchContent dir;
    dir.write("settings/ads.json",
              R"({"iosRateusAppId": "77", "videoAds": {"delaySeconds": 3, "fill": true}})");
    std::string error, warning;
    // The second argument asks for offline mode. It switches off fill for every kind even though
    // the file says true for video, but keeps the file's delay of 3 seconds.
    ASSERT_TRUE(game::ads::startAdServices(dir.root(), true, error, warning)) << error;
    EXPECT_TRUE(warning.empty());
    auto& services = game::ads::AdServices::global();
    EXPECT_EQ(services.settings().iosRateusAppId, "77");
    for (int k = 0; k < game::ads::kAdKinds; ++k)
        EXPECT_FALSE(services.backend().policy(static_cast<game::ads::AdKind>(k)).fill) << k;
    EXPECT_DOUBLE_EQ(services.backend().policy(game::ads::AdKind::Video).delaySeconds, 3.0);

    // The same folder started online takes fill from the file again, so the offline choice does
    // not stick to the shared services.
    ASSERT_TRUE(game::ads::startAdServices(dir.root(), false, error, warning));
    EXPECT_TRUE(services.backend().policy(game::ads::AdKind::Video).fill);

    tbtest::ScratchContent empty;
    ASSERT_TRUE(game::ads::startAdServices(empty.root(), false, error, warning));
    EXPECT_NE(warning.find("no ad settings"), std::string::npos);
    // The 77 of the earlier start is gone: a start without a file goes back to defaults instead of
    // keeping the previous settings.
    EXPECT_TRUE(services.settings().iosRateusAppId.empty());

    // A file that is present but wrong stops the start with an error naming the key, whereas a
    // missing one only produced a warning.
    dir.write("settings/ads.json", R"({"videoAds": 3})");
    EXPECT_FALSE(game::ads::startAdServices(dir.root(), false, error, warning));
    EXPECT_NE(error.find("\"videoAds\""), std::string::npos);
    // The services outlive this test because they belong to the whole process, so they go back to
    // defaults for the tests that follow.
    services.reset(game::ads::AdSettings{});
}

}  // namespace
