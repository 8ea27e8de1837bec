// What the gameplay controller does at wake-up beyond what a scenario can see: the
// radar is found and switched off, the loading passes are drawn from {1, 2}, and ad
// requests without an ad facade only warn, once per screen.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/scene_components.h"
#include "engine/store/store_service.h"
#include "engine/widgets/widgets.h"
#include "game/ads/ad_requests.h"
#include "game/play/gameplay_script.h"

namespace {

using game::GamePlay_Script;

eng::WorldServices seeded(uint64_t seed) {
    eng::WorldServices s;
    s.seed = seed;
    return s;
}

TEST(GamePlayWakeUp, DrawsOneOrTwoLoadingPassesAndStartsAtFullSpeed) {
    std::set<int32_t> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        eng::World world(seeded(seed));
        world.log().setWarningSink([](const std::string&) {});
        world.time().setTimeScale(0.25f);
        auto* controller = world.createObject("Gameplay Script")->addComponent<GamePlay_Script>();
        seen.insert(controller->random_loading_number);
        EXPECT_EQ(world.time().timeScale(), 1.0f);
        EXPECT_EQ(eng::store(world).getInt("ChartBoastPart", 0), 1);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2}));
}

TEST(GamePlayWakeUp, SwitchesTheRadarWithTheGameplayButtons) {
    eng::World world;
    world.log().setWarningSink([](const std::string&) {});
    auto* radar = world.createObject("killer_Whale")->addComponent<eng::RadarDisplay>();
    eng::GameObject* group = world.createObject("gp_1");
    eng::GameObject* host = world.createObject("Gameplay Script");
    host->setActive(false);  // fields first, then wake-up, as the scene loader does
    auto* controller = host->addComponent<GamePlay_Script>();
    controller->gp_1 = group;
    host->setActive(true);

    EXPECT_EQ(controller->Radar.get(), radar);
    EXPECT_FALSE(radar->enabled());
    EXPECT_FALSE(group->activeSelf()) << "the loading sequence hides the buttons at once";

    controller->Ok_dailoug_pressed();
    EXPECT_TRUE(radar->enabled()) << "OK turns the radar on before the buttons come";
    controller->pause_game_play();
    EXPECT_FALSE(radar->enabled());
    controller->resume_game_play();
    EXPECT_TRUE(radar->enabled());
    EXPECT_TRUE(group->activeSelf());
}

TEST(GamePlayWakeUp, ObjectiveOutsideTheLevelScenesKeepsTheWidgetText) {
    eng::World world;  // no scene loaded: the scene name is none of the levels
    world.log().setWarningSink([](const std::string&) {});
    eng::GameObject* dialog = world.createObject("Objective Dialog");
    dialog->setActive(false);
    eng::GameObject* panel = world.createObject("Panel", dialog);
    auto* label = world.createObject("Objective Text", panel)->addComponent<eng::Text>();
    label->text = "as authored";
    eng::GameObject* host = world.createObject("Gameplay Script");
    host->setActive(false);
    host->addComponent<GamePlay_Script>()->objective_dailoug = dialog;
    host->setActive(true);  // no loading pictures: the objective opens at once

    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(label->text, "as authored");
}

TEST(AdRequests, WarnOncePerScreenWithoutAFacade) {
    eng::World world;
    world.log().setWarningSink([](const std::string&) {});
    game::requestSceneAds(world, 2);
    game::requestSceneAds(world, 2);
    game::requestSceneAds(world, 3);
    EXPECT_EQ(world.log().warnings(),
              (std::vector<std::string>{"no ad facade in this run; the ads of screen 2 are not asked for",
                                        "no ad facade in this run; the ads of screen 3 are not asked for"}));
    EXPECT_TRUE(eng::store(world).entries().empty());
    EXPECT_TRUE(world.log().lines().empty());
}

}  // namespace
