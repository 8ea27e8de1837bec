// Every writer of the health bar against its row of the health rules: the change, the
// guard (hits only above 0, heals only where allowed), the cap at 100 and the floor at
// 0, and the level failed request of a hit on an empty bar.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/creatures/attack_on_shark.h"
#include "game/creatures/hunter_detection.h"
#include "game/creatures/prey_reactions.h"
#include "game/creatures/reduce_health_over_time.h"
#include "game/creatures/rival_detection.h"
#include "tests/game/creatures/creature_fixture.h"

namespace {

using tbtest::CreatureLevel;

// The five ways the bar can change: a rival's contact, a dolphin, a boat man, a hunter's volley
// and a rival's bite. act turns each value into a component with the level's bar attached and sets
// off its effect.
enum class Writer { RivalTrigger, Dolphin, BoatMan, Volley, RivalBite };

// before is put on the bar just ahead of the action and after is read once it has finished.
// failRequested is the controller's level_complete_or_fail_event at that point.
struct Case {
    const char* name;
    Writer writer;
    const char* scene;
    float before;
    float after;
    bool failRequested;
};

// One contact, volley or bite of `writer` on a bar at `before`.
void act(CreatureLevel& lv, Writer writer) {
    eng::World& w = lv.world;
    switch (writer) {
        // The handler is called directly with the shark's collider, so no physics backend is
        // needed, and the change can be checked without running a frame.
        case Writer::RivalTrigger: {
            auto* rival = w.createObject("Rival")->addComponent<game::AttackOnShark>();
            rival->Healthbar = lv.bar;
            rival->onTriggerEnter(*lv.sharkBody);
            return;
        }
        case Writer::Dolphin: {
            eng::GameObject* dolphin = w.createObject("Dolphin");
            dolphin->setTag("Dolphin");
            auto* d = dolphin->addComponent<game::DolphinDetection>();
            d->Dolphin = dolphin;
            d->healthbar = lv.bar;
            d->onTriggerEnter(*lv.sharkBody);
            return;
        }
        case Writer::BoatMan: {
            auto* man = w.createObject("Boat Man")->addComponent<game::BoatManDestruction>();
            man->healthSlider = lv.bar;
            man->onTriggerEnter(*lv.sharkBody);
            return;
        }
        // The damage sequence is started on its own, without a beam having to find the shark. Its
        // argument is the delay of 2 s, so the level must run that long for the hit to land.
        case Writer::Volley: {
            auto* hunter = w.createObject("Beam")->addComponent<game::Detection_Script>();
            hunter->healthbar = lv.bar;
            hunter->startSequence(hunter->DecreaseShark_Health(2.0f));
            lv.runFor(2.0);
            return;
        }
        // The bite lands 3 s after the sequence starts, hence the longer run. A shorter one would
        // read the bar before the change.
        case Writer::RivalBite: {
            auto* rival = w.createObject("Rival")->addComponent<game::DetectionScript>();
            rival->Healthbar = lv.bar;
            rival->startSequence(rival->dcresehealth());
            lv.runFor(3.0);
            return;
        }
    }
}

TEST(HealthRules, EachWriterChangesTheBarAsItsRowSays) {
    // A rival's contact takes 25, so 20 stops at 0. Heals add 10 and stop at 100: the dolphin
    // turns 98 into 100 but ignores 99 and 0, while the boat man also revives an empty bar.
    // Volleys take 10, 20, 30 and 40 in Scene2, Scene4, Scene5 and Scene7; bites take 15 in Scene2
    // and 20 in Scene5 and Survival. A failure is requested by a hit that finds the bar already at
    // 0, not by the hit that empties it, so 30 to 5 and 20 to 0 request none.
    const Case cases[] = {
        {"rival trigger from full", Writer::RivalTrigger, "Scene1", 100, 75, false},
        {"rival trigger to the floor", Writer::RivalTrigger, "Scene3", 20, 0, false},
        {"rival trigger to exactly empty", Writer::RivalTrigger, "Scene6", 30, 5, false},
        {"rival trigger on an empty bar", Writer::RivalTrigger, "Survival", 0, 0, true},
        {"dolphin heals in Survival", Writer::Dolphin, "Survival", 50, 60, false},
        {"dolphin capped at 100", Writer::Dolphin, "Survival", 98, 100, false},
        {"dolphin gives nothing at 99", Writer::Dolphin, "Survival", 99, 99, false},
        {"dolphin gives nothing at 0", Writer::Dolphin, "Survival", 0, 0, false},
        {"dolphin gives nothing in a story level", Writer::Dolphin, "Scene3", 50, 50, false},
        {"boat man capped at 100", Writer::BoatMan, "Survival", 95, 100, false},
        {"boat man heals an empty bar", Writer::BoatMan, "Survival", 0, 10, false},
        {"boat man gives nothing in a story level", Writer::BoatMan, "Scene1", 50, 50, false},
        {"volley in Scene2", Writer::Volley, "Scene2", 100, 90, false},
        {"volley in Scene4", Writer::Volley, "Scene4", 100, 80, false},
        {"volley in Scene5", Writer::Volley, "Scene5", 100, 70, false},
        {"volley in Scene7", Writer::Volley, "Scene7", 100, 60, false},
        {"volley in Scene8", Writer::Volley, "Scene8", 40, 0, false},
        {"volley does nothing in Scene1", Writer::Volley, "Scene1", 100, 100, false},
        {"volley does nothing in Survival", Writer::Volley, "Survival", 100, 100, false},
        {"volley on an empty bar", Writer::Volley, "Scene6", 0, 0, true},
        {"rival bite in Scene2", Writer::RivalBite, "Scene2", 100, 85, false},
        {"rival bite in Scene5", Writer::RivalBite, "Scene5", 100, 80, false},
        {"rival bite in Survival", Writer::RivalBite, "Survival", 100, 80, false},
        {"rival bite does nothing in Scene8", Writer::RivalBite, "Scene8", 100, 100, false},
        {"rival bite on an empty bar", Writer::RivalBite, "Scene3", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each row keeps a failure request or a running sequence from reaching the
        // next one. The fixture fills the bar to 100, so the row's value is set afterwards.
        CreatureLevel lv(c.scene);
        lv.bar->value = c.before;
        act(lv, c.writer);
        EXPECT_FLOAT_EQ(lv.bar->value, c.after);
        EXPECT_EQ(lv.failRequested(), c.failRequested);
    }
}

TEST(HealthRules, TheBarIsEmptyAtFiveAndDrainsOnlyInSurvival) {
    // The two values sit on either side of the limit: 5.0 counts as empty, 5.01 does not.
    for (const auto& [value, empty] : {std::pair{5.0f, true}, std::pair{5.01f, false}}) {
        CreatureLevel lv("Scene1");
        eng::GameObject* failed = lv.world.createObject("Level Failed");
        failed->setActive(false);
        auto* rules = lv.world.createObject("Rules")->addComponent<game::ReduceHealthOverTime>();
        rules->healthSlider = lv.bar;
        rules->levelFailed = failed;
        lv.world.runFrame();
        EXPECT_FLOAT_EQ(lv.bar->value, 100.0f) << "full at start";
        // The value has to be set after the first frame, because the rules fill the bar to 100
        // when they start and would overwrite an earlier one.
        lv.bar->value = value;
        lv.runFor(1.0);
        EXPECT_FLOAT_EQ(lv.bar->value, value) << "no loss over time in a story level";
        EXPECT_EQ(lv.failRequested(), empty);
        EXPECT_EQ(failed->activeSelf(), empty);
    }
    CreatureLevel lv("Survival");
    auto* rules = lv.world.createObject("Rules")->addComponent<game::ReduceHealthOverTime>();
    rules->healthSlider = lv.bar;
    lv.world.runFrame();
    const float before = lv.bar->value;
    lv.world.time().setTimeScale(0.75f);
    // Frames are counted here instead of game seconds: 120 frames are 2 real seconds but 1.5 game
    // seconds at 0.75. The loss of 0.375 x 2 = 0.75 thus comes to 0.5 for each game second.
    for (int i = 0; i < 120; ++i) lv.world.runFrame();
    EXPECT_NEAR(before - lv.bar->value, 0.375f * 2.0f, 1e-3f) << "0.375 a real second at 0.75";
    EXPECT_FALSE(lv.failRequested());
}

}  // namespace
