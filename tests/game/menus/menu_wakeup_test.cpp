// What the menu screens draw and set at wake-up and start beyond what a scenario sees:
// the loading passes (always one in the main menu, none or one in the level selection),
// the background shark's swim speed, and the unlock count bounded by the grid.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/core/world.h"
#include "engine/store/store_service.h"
#include "engine/widgets/widgets.h"
#include "game/menus/level_selection_script.h"
#include "game/menus/main_menu_script.h"
#include "game/menus/mainmenuwhale.h"

namespace {

// Fixing the seed makes a world's random draws repeatable, so a test that walks through a range of
// seeds sees the same results on each run.
eng::WorldServices seeded(uint64_t seed) {
    eng::WorldServices s;
    s.seed = seed;
    return s;
}

TEST(MenuWakeUp, MainMenuPlaysOnePassAndLevelSelectionNoneOrOne) {
    // The sets gather the distinct values drawn over 40 seeds. Comparing them whole checks both
    // ways: a value outside the expected ones fails, and so does an expected value that no seed
    // produced.
    std::set<int32_t> menu, selection;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        eng::World world(seeded(seed));
        world.log().setWarningSink([](const std::string&) {});
        // A scale far from 1 is set first, so the check for 1.0 below passes only if the menu's
        // wake-up resets it.
        world.time().setTimeScale(0.0000001f);
        // No frame is run in this test: the number is read straight after addComponent, so it has
        // to be drawn during wake-up.
        menu.insert(
            world.createObject("Menu")->addComponent<game::Main_Menu_Script>()->random_loading_number);
        EXPECT_EQ(world.time().timeScale(), 1.0f);
        selection.insert(world.createObject("Selection")
                             ->addComponent<game::LevelSelectionScript>()
                             ->random_loading_number);
    }
    EXPECT_EQ(menu, (std::set<int32_t>{1}));
    EXPECT_EQ(selection, (std::set<int32_t>{0, 1}));
}

TEST(MenuWakeUp, TheBackgroundSharkSwimsAtAThirdOfItsSpeed) {
    eng::World world;
    eng::GameObject* model = world.createObject("Shark Model");
    auto* anim = model->addComponent<eng::Animation>();
    anim->clips = {eng::AnimationClip{"Swim", 1.2f, 1.0f, eng::WrapMode::Loop, {}, {}}};
    // Shark is assigned after the component is added and before the first frame, so the speed must
    // be set within that frame, not at wake-up. The animation needs its "Swim" clip by then. The
    // expected speed is 0.35 exactly, a little over a third.
    world.createObject("Background Shark")->addComponent<game::mainmenuwhale>()->Shark = model;
    world.runFrame();
    EXPECT_FLOAT_EQ(anim->speedOf("Swim"), 0.35f);
}

TEST(LevelSelectionStart, UnlocksAtMostTheButtonsItHasAndNeverOnANegativeCount) {
    struct Case {
        int32_t stored;
        int unlocked;
    };
    // With four buttons, a stored 3 unlocks three, 12 is cut to 4, and 0 or -5 unlocks none.
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{12, 4}, Case{0, 0}, Case{-5, 0}}) {
        eng::World world;
        world.log().setWarningSink([](const std::string&) {});
        eng::store(world).setInt("unlockLevel", c.stored);
        auto* script = world.createObject("Selection")->addComponent<game::LevelSelectionScript>();
        // The buttons start non-interactable, so the count below covers only those the script
        // unlocked. They must be in the list before the first frame, when the script reads it.
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* b = world.createObject("Level " + std::to_string(i + 1));
            b->addComponent<eng::Image>()->color.a = 0.5f;
            b->addComponent<eng::Button>()->interactable = false;
            script->level.push_back(b);
        }
        world.runFrame();
        int unlocked = 0;
        for (const eng::ObjectRef& b : script->level)
            unlocked += b->getComponent<eng::Button>()->interactable;
        EXPECT_EQ(unlocked, c.unlocked) << c.stored;
        // The bound applies to the buttons only: for a stored 12 the field and the last log line
        // still hold 12, though four buttons are unlocked.
        EXPECT_EQ(script->playerPrefUnlockValue, c.stored);
        EXPECT_EQ(world.log().lines().back(), std::to_string(c.stored));
    }
}

}  // namespace
