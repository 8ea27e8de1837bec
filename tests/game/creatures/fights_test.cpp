// The player's fights and captures beyond what a level scenario reaches: the bite gate
// and count flag, a later contact replacing `temp`, the dolphin's slow time, and the
// capture steps that skip a missing named object with one warning.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "game/creatures/attack_script.h"
#include "game/creatures/shark_attack.h"
#include "tests/game/creatures/creature_fixture.h"

namespace {

using tbtest::CreatureLevel;
using tbtest::taggedCollider;

// The jaws are a child of the shark, and player is set before the frame that follows, so the
// script has its shark from its first update. Tests call the trigger handlers themselves and do
// not depend on objects touching.
struct Fight {
    explicit Fight(const std::string& scene) : lv(scene) {
        attack = lv.world.createObject("Jaws", lv.shark)->addComponent<game::AttackScript>();
        attack->player = lv.shark;
        lv.world.runFrame();
    }
    // The one-second "die" clip sets the pace of a kill: a rival is still active 1.5 s after the
    // fatal bite and gone by 2.5 s, which is why the tests wait 2.6 s.
    eng::Collider& rival(const std::string& name) {
        eng::Collider& c = taggedCollider(lv.world, name, "EnemyShark");
        auto* anim = c.gameObject().addComponent<eng::Animation>();
        anim->clips = {tbtest::clip("die", 1.0f)};
        return c;
    }
    CreatureLevel lv;
    game::AttackScript* attack = nullptr;
};

// Each round opens an attack window, bites through the stay handler, then tries again through the
// enter handler while the gate is shut. The count therefore goes 1, 2, 3 and not 2, 4, 6. Waiting
// 1.5 s reopens the gate, seen as once being false, before the next window.
TEST(Fights, ThirdCountedBiteKillsAndOnlyTheFirstKillCounts) {
    Fight f("Scene5");
    eng::Collider& first = f.rival("First");
    f.attack->onTriggerEnter(first);
    EXPECT_EQ(f.attack->AttackCount, 0) << "outside an attack window a bite is ignored";

    for (int bite = 1; bite <= 3; ++bite) {
        f.attack->PauseForAttack();
        f.attack->onTriggerStay(first);
        EXPECT_EQ(f.attack->AttackCount, bite);
        f.attack->onTriggerEnter(first);
        EXPECT_EQ(f.attack->AttackCount, bite) << "the gate lets one bite count until disable_object ends";
        f.lv.runFor(1.5);
        EXPECT_FALSE(f.attack->once);
    }
    EXPECT_TRUE(first.gameObject().activeSelf()) << "die plays first";
    f.lv.runFor(1.0);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(f.lv.kills(5), 1.0f);
    EXPECT_TRUE(f.attack->Addonce);

    // The count is not reset by a kill, so this bite makes it 4 and kills by itself. Addonce is
    // already set, so slot 5 of the tally stays at 1.
    eng::Collider& second = f.rival("Second");
    f.attack->PauseForAttack();
    f.attack->onTriggerEnter(second);
    EXPECT_EQ(f.attack->AttackCount, 4) << "above 3 the look set stays and one bite kills";
    f.lv.runFor(2.6);
    EXPECT_FALSE(second.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(f.lv.kills(5), 1.0f) << "once Addonce is set a kill no longer counts";
}

TEST(Fights, ALaterContactReplacesTempBeforeTheKillLands) {
    Fight f("Scene1");
    // Starting from 2 makes the next counted bite the third, the one that kills, without playing
    // the two before it.
    f.attack->AttackCount = 2;
    eng::Collider& bitten = f.rival("Bitten");
    eng::Collider& later = f.rival("Later");
    f.attack->PauseForAttack();
    f.attack->onTriggerEnter(bitten);
    EXPECT_EQ(f.attack->AttackCount, 3);
    f.attack->onTriggerEnter(later);  // gate shut: no count, but still a die and a kill sequence
    // The kill sequence looks at temp when it acts and not at the collider that started it. With
    // temp moved on to the second rival, the first is left active although its bite was the
    // counted one, and the two sequences add one kill between them.
    EXPECT_EQ(f.attack->temp.get(), &later.gameObject());
    f.lv.runFor(2.6);
    EXPECT_TRUE(bitten.gameObject().activeSelf()) << "both sequences work on the object touched last";
    EXPECT_FALSE(later.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(f.lv.kills(1), 1.0f);
}

// A single bite is far from a kill, yet in Scene2 and Scene6 its end adds 1 to the level's tally
// and sets Addonce. In Scene8 the same bite leaves the tally at 0 and Addonce clear.
TEST(Fights, TheFirstBiteEndCountsInScene2AndScene6Only) {
    for (const auto& [scene, level, counts] :
         {std::tuple{"Scene2", 2, true}, std::tuple{"Scene6", 6, true}, std::tuple{"Scene8", 8, false}}) {
        SCOPED_TRACE(scene);
        Fight f(scene);
        eng::Collider& rival = f.rival("Rival");
        f.attack->PauseForAttack();
        f.attack->onTriggerEnter(rival);
        f.lv.runFor(1.5);
        EXPECT_FLOAT_EQ(f.lv.kills(level), counts ? 1.0f : 0.0f);
        EXPECT_EQ(f.attack->Addonce, counts);
    }
}

// Counting and the Addonce flag are separate: Scene3 does both, Scene8 counts but leaves the flag
// clear, and Scene1 does neither. The slow time and the capture display are the same in the three
// scenes.
TEST(Fights, ADolphinSlowsGameTimeForTwoSecondsAndCountsByScene) {
    for (const auto& [scene, level, counts, setsFlag] :
         {std::tuple{"Scene3", 3, true, true}, std::tuple{"Scene8", 8, true, false},
          std::tuple{"Scene1", 1, false, false}}) {
        SCOPED_TRACE(scene);
        Fight f(scene);
        eng::GameObject* capture = f.lv.world.createObject("Dolphin Capture");
        capture->setActive(false);
        f.attack->Dolphin_Whale = capture;
        eng::Collider& dolphin = taggedCollider(f.lv.world, "Dolphin", "Dolphin");
        f.attack->onTriggerEnter(dolphin);  // no attack window needed
        EXPECT_FALSE(dolphin.gameObject().activeSelf());
        EXPECT_TRUE(capture->activeSelf());
        EXPECT_EQ(f.lv.world.time().timeScale(), 0.75f);
        int frames = 0;
        // Frames are counted because game time itself is slowed: 2 / 0.75 = 2.67 s, which at 60
        // frames a second is 160. The limit of 1000 ends the loop if the scale never returns to 1.
        while (f.lv.world.time().timeScale() != 1.0f && frames < 1000) {
            f.lv.world.runFrame();
            ++frames;
        }
        EXPECT_NEAR(frames, 160, 1) << "2 s of game time at 0.75 is about 2.67 s of frames";
        EXPECT_FALSE(capture->activeSelf());
        EXPECT_FLOAT_EQ(f.lv.kills(level), counts ? 1.0f : 0.0f);
        EXPECT_EQ(f.attack->Addonce, setsFlag);
    }
}

// The first diver hides the look, so the second capture finds no active object of that name. That
// step is skipped with a warning, but the second diver still vanishes and counts, giving 2 kills
// in slot 1.
TEST(Captures, AMissingNormalLookSkipsOnlyThatStepAndWarnsOnce) {
    CreatureLevel lv("Scene1");
    eng::GameObject* look = lv.world.createObject("killer_whale:group", lv.shark);
    eng::GameObject* diverCapture = lv.world.createObject("Diver Capture");
    diverCapture->setActive(false);
    auto* jaws = lv.world.createObject("Jaws", lv.shark)->addComponent<game::SharkAttack>();
    jaws->Shark = lv.shark;
    jaws->Diver_whale = diverCapture;
    jaws->SharkBackgrd = look;
    lv.world.runFrame();

    eng::Collider& first = taggedCollider(lv.world, "Diver 1", "Diver");
    eng::Collider& second = taggedCollider(lv.world, "Diver 2", "Diver");
    eng::Collider& third = taggedCollider(lv.world, "Diver 3", "diver");
    jaws->onTriggerEnter(first);
    EXPECT_FALSE(look->activeSelf());
    jaws->onTriggerEnter(second);  // the first capture still shows: no active "killer_whale:group"
    jaws->onTriggerEnter(third);   // a tag differing in case is no victim
    EXPECT_FALSE(second.gameObject().activeSelf());
    EXPECT_TRUE(third.gameObject().activeSelf());
    EXPECT_TRUE(diverCapture->activeSelf());
    // After 1.5 s the captures have ended: the normal look is back and the capture display is
    // hidden, even though the two captures overlapped.
    lv.runFor(1.5);
    EXPECT_TRUE(look->activeSelf());
    EXPECT_FALSE(diverCapture->activeSelf());
    EXPECT_FLOAT_EQ(lv.kills(1), 2.0f);
    EXPECT_EQ(lv.warningsWith("\"killer_whale:group\""), 1);
    EXPECT_EQ(lv.warningsWith("\"Scream\""), 1) << "no Scream in this level: each missing name warns once";
}

}  // namespace
