// The gameplay controller's interstitial log cycle (showAds) and the switches that
// turn it off, on a code-built object in a world with an in-memory store.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/store/store_service.h"
#include "game/play/gameplay_script.h"

namespace {

using game::GamePlay_Script;

class ShowAds : public ::testing::Test {
protected:
    ShowAds() {
        world.log().setWarningSink([](const std::string&) {});  // the bare object has no dialogs to find
        controller = world.createObject("Gameplay Script")->addComponent<GamePlay_Script>();
        eng::store(world).deleteKey("ChartBoastPart");  // set by the wake-up; showAds must set it again
    }
    // The lines written by the call, in order.
    std::vector<std::string> callShowAds() {
        const size_t before = world.log().lines().size();
        controller->showAds();
        const auto& lines = world.log().lines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
    }

    eng::World world;
    GamePlay_Script* controller = nullptr;
};

TEST_F(ShowAds, StepsThroughFourSlotsByTheStoredCounter) {
    struct Case {
        std::optional<int32_t> stored;  // "Ads" before the call; nullopt = absent
        const char* line;               // nullptr: nothing logged
        int32_t after;                  // "Ads" after the call
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {std::nullopt, "Admob Interstitial 1", 1},
        {1, "Admob Interstitial 2", 2},
        {2, "Admob Interstitial 3", 3},
        {3, "Admob Interstitial 4", 4},
        {4, "Admob Interstitial 1", 5},  // the cycle starts over
        {11, "Admob Interstitial 4", 12},
        {-1, nullptr, -1},  // negative remainder: stop, counter unchanged
        {-6, nullptr, -6},
        {-4, "Admob Interstitial 1", -3},                                     // remainder 0 is not negative
        {kMax, "Admob Interstitial 4", std::numeric_limits<int32_t>::min()},  // wraps, no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored)
            eng::store(world).setInt("Ads", *c.stored);
        else
            eng::store(world).deleteKey("Ads");
        eng::store(world).deleteKey("ChartBoastPart");
        const auto lines = callShowAds();
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.line);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        EXPECT_EQ(eng::store(world).getInt("Ads", 999), c.after);
        EXPECT_EQ(eng::store(world).getInt("ChartBoastPart", 0), 1) << "set before the counter is read";
    }
}

TEST_F(ShowAds, RepeatedCallsCycleOneSlotEach) {
    std::string seen;
    for (int i = 0; i < 6; ++i) seen += callShowAds().at(0).back();
    EXPECT_EQ(seen, "123412");
    EXPECT_EQ(eng::store(world).getInt("Ads"), 6);
}

TEST_F(ShowAds, AddsOfOneOrDisplayAdsOnceTurnItOff) {
    eng::store(world).setInt("Ads", 2);
    eng::store(world).setInt("Adds", 1);
    EXPECT_TRUE(callShowAds().empty());
    EXPECT_EQ(eng::store(world).getInt("Ads"), 2);
    EXPECT_FALSE(eng::store(world).hasKey("ChartBoastPart")) << "stops before marking";

    eng::store(world).setInt("Adds", 2);  // only exactly 1 turns it off
    EXPECT_EQ(callShowAds(), std::vector<std::string>{"Admob Interstitial 3"});

    eng::store(world).deleteKey("Adds");
    controller->displayAdsOnce = true;
    EXPECT_TRUE(callShowAds().empty());
    EXPECT_EQ(eng::store(world).getInt("Ads"), 3);
}

}  // namespace
