// The game's own full-screen ad: it stops game time and sound while it is up, gives
// back what the game last asked for when closed, survives scene loads and can
// always be closed.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"
#include "game/ads/ad_screen.h"
#include "tests/game/ads/ad_test_world.h"

namespace {

using game::ads::AdKind;
using tbtest::AdTestWorld;

TEST(AdScreen, HoldsTimeAndSoundAndGivesBackTheGamesLatestTimeScale) {
    AdTestWorld ads(tbtest::fillingSettings());
    eng::World& w = ads.world();
    auto* music = w.createObject("GP")->addComponent<eng::AudioSource>();
    music->volume = 0.8f;
    auto* silent = w.createObject("Quiet")->addComponent<eng::AudioSource>();
    silent->volume = 0.0f;
    ads.seconds(1.0);
    ads.plugin().ShowAds(3);  // pause index 1: no interstitial yet, so the video
    ASSERT_NE(w.find(game::ads::kAdScreenName), nullptr);
    EXPECT_EQ(w.time().timeScale(), 0.0f);
    EXPECT_EQ(music->volume, 0.0f);
    // The pause dialog asks for its own time scale after the ad request.
    w.time().setTimeScale(0.0000001f);
    auto* late = w.createObject("Level_complete")->addComponent<eng::AudioSource>();
    late->volume = 0.5f;
    ads.frames(3);
    EXPECT_EQ(w.time().timeScale(), 0.0f);
    EXPECT_EQ(late->volume, 0.0f) << "sources that appear while it is up are silenced too";
    const double gameTime = w.time().time();
    ads.frames(30);
    EXPECT_EQ(w.time().time(), gameTime);
    ASSERT_TRUE(ads.closeAdScreen());
    EXPECT_FLOAT_EQ(w.time().timeScale(), 0.0000001f);
    EXPECT_FLOAT_EQ(music->volume, 0.8f);
    EXPECT_FLOAT_EQ(late->volume, 0.5f);
    EXPECT_FLOAT_EQ(silent->volume, 0.0f);
    EXPECT_EQ(w.find(game::ads::kAdScreenName), nullptr);
}

TEST(AdScreen, ItsCloseButtonAlwaysWorksAndOnlyOneScreenIsUpAtATime) {
    AdTestWorld ads(tbtest::fillingSettings());
    eng::World& w = ads.world();
    ads.seconds(1.0);
    ads.plugin().ShowAds(1);  // main menu index 1: the video
    ads.plugin().ShowAds(1);  // index 2: the interstitial is not made yet; the location ad is refused
    EXPECT_EQ(ads.backend().shownTotal(), 1);
    eng::GameObject* screen = w.find(game::ads::kAdScreenName);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->survivesSceneLoad());
    eng::GameObject* close = screen->findChild("Close");
    ASSERT_NE(close, nullptr);
    auto* button = close->getComponent<eng::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(button->click());
    ads.frames(1);
    EXPECT_EQ(w.find(game::ads::kAdScreenName), nullptr);
    EXPECT_EQ(w.time().timeScale(), 1.0f);
}

TEST(AdScreen, CoversTheScreenAboveTheScenesWidgetsWithItsCloseButtonWhereATouchLands) {
    AdTestWorld ads(tbtest::fillingSettings());
    eng::World& w = ads.world();
    // A scene button exactly where the close button sits, on the scene's own layer.
    eng::GameObject* under = w.createObject("Scene Button");
    auto* sceneButton = under->addComponent<eng::Button>();
    auto* place = under->addComponent<eng::ScreenPlacement>();
    place->anchorMin = place->anchorMax = {1.0f, 1.0f};
    place->pivot = {1.0f, 1.0f};
    place->size = {200.0f, 200.0f};
    ads.seconds(1.0);
    ads.plugin().ShowAds(1);
    eng::GameObject* screen = w.find(game::ads::kAdScreenName);
    ASSERT_NE(screen, nullptr);
    for (const auto& [width, height] : {std::pair{800, 480}, std::pair{2400, 1080}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        eng::ScreenMetrics metrics;
        metrics.width = width;
        metrics.height = height;
        metrics.safeArea = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        const auto widgets = eng::layoutScreen(w, metrics);
        const eng::PlacedWidget* close = nullptr;
        for (const auto& pw : widgets) {
            if (pw.object == screen) {
                EXPECT_EQ(pw.rect,
                          (eng::Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}));
            }
            if (pw.object == screen->findChild("Close")) close = &pw;
        }
        ASSERT_NE(close, nullptr);
        const glm::vec2 centre{close->rect.x + close->rect.width / 2, close->rect.y + close->rect.height / 2};
        EXPECT_GE(close->rect.x, 0.0f);
        EXPECT_LE(close->rect.x + close->rect.width, static_cast<float>(width));
        EXPECT_LE(close->rect.y + close->rect.height, static_cast<float>(height));
        EXPECT_EQ(eng::controlAt(widgets, centre), close->control);
        EXPECT_NE(eng::controlAt(widgets, centre), sceneButton);
        // Anywhere else the ad catches the touch: nothing of the scene below is pressed.
        EXPECT_EQ(eng::controlAt(widgets, {static_cast<float>(width) / 2, 10.0f}), nullptr);
    }
}

TEST(AdScreen, PromotesTheOtherModeOrTheLevels) {
    struct Case {
        const char* scene;
        int unlock;
        const char* picture;
    };
    const Case cases[] = {
        {"Survival", 1, "mode_story"},    {"Scene3", 1, "mode_survival"}, {"MainMenu", 1, "level_1"},
        {"LevelSelection", 5, "level_5"}, {"MainMenu", 40, "level_8"},    {"MainMenu", -3, "level_1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::ads::promotionFor(c.scene, c.unlock).picture, c.picture)
            << c.scene << " " << c.unlock;
}

}  // namespace
