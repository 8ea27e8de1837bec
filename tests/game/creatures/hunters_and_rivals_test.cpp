// Hunters' beams (a real ray cast against the physics backend) and rivals' sensing by
// distance: colours, one volley in flight, the 2 s damage, the five-second toggle and
// the bites that land 3 s after they start.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/bullet/bullet_physics.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/scene_components.h"
#include "game/creatures/hunter_detection.h"
#include "game/creatures/rival_detection.h"
#include "tests/game/creatures/creature_fixture.h"

namespace {

using tbtest::CreatureLevel;

// The beam tests need this backend for the ray cast; Rival builds its level without it, since it
// senses by distance alone.
eng::WorldServices withPhysics() {
    eng::WorldServices s;
    s.add(std::make_unique<eng::PhysicsWorld>(eng::makeBulletPhysics()));
    return s;
}

struct Hunter {
    // Stands a downward beam at height -20 above the shark at -30. With radius 1 the top of the
    // shark's sphere is at -29, so it is 9 units from the beam, well within the reach of 20. The
    // gun and cone exist before the beam's script is activated, under the names \"GunFire\" and
    // \"Cone\" that it searches for.
    explicit Hunter(const std::string& scene) : lv(scene, withPhysics()) {
        lv.sharkBody->radius = 1.0f;
        lv.shark->setPosition({0, -30, 0});
        gun = lv.world.createObject("GunFire")->addComponent<eng::AudioSource>();
        // Keeps playCount a count of shots only, which the tests compare with the number of
        // volleys.
        gun->playOnAwake = false;
        gun->clip = {"gunshot", 0.5f};
        cone = lv.world.createObject("Cone")->addComponent<eng::Animation>();
        eng::GameObject* beamObj = lv.world.createObject("Beam");
        beamObj->setPosition({0, -20, 0});
        beamObj->setEulerAngles({180, 0, 0});  // up axis points down
        beam = beamObj->addComponent<eng::Renderer>();
        flash = lv.world.createObject("Flash");
        flash->setActive(false);
        // The script is added while the beam is inactive and switched on only after its fields are
        // set, so its wake-up code finds the health bar, reach and flash in place.
        beamObj->setActive(false);
        script = beamObj->addComponent<game::Detection_Script>();
        script->detection = beamObj;
        script->healthbar = lv.bar;
        script->Raycast_lenght = 20;
        script->Waterfall = flash;
        beamObj->setActive(true);
    }
    // The raw pointers below refer to objects in this level's world and are valid only as long as
    // it lives.
    CreatureLevel lv;
    eng::AudioSource* gun = nullptr;
    eng::Animation* cone = nullptr;
    eng::Renderer* beam = nullptr;
    eng::GameObject* flash = nullptr;
    game::Detection_Script* script = nullptr;
};

TEST(HunterBeam, SeesTheSharkRedAndFiresOneVolleyAtATime) {
    Hunter h("Scene5");
    // No frame has run since the beam was activated, so this colour can only come from activation,
    // not from a ray cast.
    EXPECT_EQ(h.beam->color, (eng::Color{0, 1, 0, 1})) << "green from wake-up";
    h.lv.world.runFrame();
    EXPECT_EQ(h.beam->color, (eng::Color{255, 0, 0, 0.4f}));
    EXPECT_FALSE(h.cone->enabled()) << "the sweep stops on the shark";
    EXPECT_TRUE(h.flash->activeSelf());
    EXPECT_TRUE(h.script->once);
    EXPECT_EQ(h.gun->playCount(), 1);
    // Held in the beam for five seconds: shots at 0, ~2, ~4 s; hits at ~2 and ~4 s.
    h.lv.runFor(5.0);
    EXPECT_EQ(h.gun->playCount(), 3);
    // Two hits of 30 each: 100 - 60 = 40. The third shot, fired at about 4 s, is still in flight.
    EXPECT_FLOAT_EQ(h.lv.bar->value, 40.0f);

    // Out of the beam the volley in flight still lands; the beam is green at once.
    h.lv.shark->setPosition({10, -30, 0});
    h.lv.world.runFrame();
    EXPECT_EQ(h.beam->color, (eng::Color{0, 1, 0, 1}));
    EXPECT_TRUE(h.cone->enabled());
    EXPECT_FALSE(h.flash->activeSelf());
    EXPECT_EQ(h.lv.world.log().lines().back(), "player not found");
    // Brings the total to about 6.2 s, past the landing of the shot fired at about 4 s: 40 - 30 =
    // 10. No new shot follows, so `once` is clear again.
    h.lv.runFor(1.2);
    EXPECT_FLOAT_EQ(h.lv.bar->value, 10.0f);
    EXPECT_FALSE(h.script->once);
}

TEST(HunterBeam, ZeroReachOrABlockingObjectSeesNothing) {
    Hunter h("Scene4");
    // Checked before the rock exists, so here only the zero reach can keep the shark unseen.
    h.script->Raycast_lenght = 0;
    h.lv.world.runFrame();
    EXPECT_FALSE(h.script->once);
    h.script->Raycast_lenght = 20;
    eng::GameObject* rock = h.lv.world.createObject("Rock");
    // The rock's sphere starts at -24, 4 units down the ray, while the shark's starts 9 units
    // down. No frame runs between restoring the reach and adding the rock, so the beam never gets
    // a clear view of the shark.
    rock->setPosition({0, -25, 0});
    rock->addComponent<eng::Collider>()->radius = 1.0f;
    h.lv.runFor(1.0);
    EXPECT_FALSE(h.script->once);
    EXPECT_EQ(h.gun->playCount(), 0);
    EXPECT_FLOAT_EQ(h.lv.bar->value, 100.0f);
}

TEST(HunterBeam, TheSharedConeAndGunFireAreTheFirstActiveOnesEvenWhenTheFirstGoes) {
    // The beam keeps the "Cone" and "GunFire" it found; when those go inactive (their
    // hunter was eaten) the next active ones of the scene serve, as a fresh search gives.
    Hunter h("Scene5");
    // Created after the fixture's own cone and gun, so these are second in the scene and must stay
    // untouched while the first pair is active.
    eng::GameObject* secondConeObj = h.lv.world.createObject("Cone");
    auto* secondCone = secondConeObj->addComponent<eng::Animation>();
    auto* secondGun = h.lv.world.createObject("GunFire")->addComponent<eng::AudioSource>();
    secondGun->playOnAwake = false;
    secondGun->clip = {"gunshot", 0.5f};
    h.lv.world.runFrame();
    EXPECT_FALSE(h.cone->enabled());
    EXPECT_TRUE(secondCone->enabled());
    EXPECT_EQ(h.gun->playCount(), 1);

    h.cone->gameObject().setActive(false);
    h.gun->gameObject().setActive(false);
    // The first volley takes about 2 s to land and blocks another until then; 2.2 s leaves time
    // for exactly one shot from the second gun.
    h.lv.runFor(2.2);  // the volley lands, the next one fires
    EXPECT_FALSE(secondCone->enabled());
    EXPECT_EQ(secondGun->playCount(), 1);

    secondConeObj->setActive(false);  // no active "Cone" left: one warning, the rest goes on
    h.lv.runFor(0.5);
    // Half a second spans many frames without an active cone, so a count of 1 also shows that the
    // warning is not repeated each frame.
    EXPECT_EQ(h.lv.warningsWith("\"Cone\""), 1);
    EXPECT_EQ(h.beam->color, (eng::Color{255, 0, 0, 0.4f}));
}

struct Rival {
    // The rival sits on the shark's z axis at the same depth, so `distance` is exactly the
    // separation that is sensed.
    Rival(const std::string& scene, float distance) : lv(scene) {
        lv.shark->setPosition({0, -30, 0});
        eng::GameObject* body = lv.world.createObject("Rival");
        body->setPosition({0, -30, distance});
        // As with the beam, the script is activated only after its target, body and health bar are
        // assigned.
        body->setActive(false);
        anim = body->addComponent<eng::Animation>();
        anim->clips = {tbtest::clip("Swim", 0.8f, true), tbtest::clip("Attack", 0.7f),
                       tbtest::clip("idle", 1.0f)};
        script = body->addComponent<game::DetectionScript>();
        script->target = lv.shark;
        script->tr_Player = lv.shark;
        script->Attackshark = body;
        script->Healthbar = lv.bar;
        body->setActive(true);
        self = body;
    }
    CreatureLevel lv;
    eng::GameObject* self = nullptr;
    eng::Animation* anim = nullptr;
    game::DetectionScript* script = nullptr;
};

TEST(RivalSensing, BitesLandThreeSecondsOnThenJustAfterEachToggle) {
    Rival r("Scene2", 5.0f);  // exactly 5 units: bite range
    // The checkpoints fall at about 2.9, 3.1, 4.95, 5.15 and 10.15 s, either side of each expected
    // bite. A bite costs 15 in this scene, so the bar reads 100, 85, 85, 70 and 55.
    r.lv.runFor(2.9);
    EXPECT_FLOAT_EQ(r.lv.bar->value, 100.0f);
    r.lv.runFor(0.2);
    EXPECT_FLOAT_EQ(r.lv.bar->value, 85.0f) << "the first bite lands at about 3 s";
    EXPECT_EQ(r.anim->currentClip(), "Attack");
    r.lv.runFor(1.85);
    EXPECT_FLOAT_EQ(r.lv.bar->value, 85.0f) << "the gate stays shut until the toggle";
    r.lv.runFor(0.2);
    EXPECT_FLOAT_EQ(r.lv.bar->value, 70.0f) << "just after 5 s";
    r.lv.runFor(5.0);
    EXPECT_FLOAT_EQ(r.lv.bar->value, 55.0f) << "just after 10 s";
    EXPECT_EQ(r.self->position(), (glm::vec3{0, -30, 5.0f})) << "in bite range the rival does not move";
}

TEST(RivalSensing, ChasesWithinRangeIdlesBeyondFiftyAndLeavesTheGapAlone) {
    // The limit is inclusive: at exactly 50 the rival still swims closer, so one frame is enough
    // to bring z below 50.
    Rival chase("Scene2", 50.0f);  // exactly enemy_distance: chases
    chase.lv.world.runFrame();
    EXPECT_EQ(chase.anim->currentClip(), "Swim");
    EXPECT_LT(chase.self->position().z, 50.0f);
    EXPECT_FLOAT_EQ(chase.script->speed, 3.0f);

    Rival far("Scene2", 60.0f);
    far.lv.runFor(1.0);
    EXPECT_EQ(far.anim->currentClip(), "idle");
    EXPECT_FLOAT_EQ(far.self->position().z, 60.0f);

    Rival gap("Scene2", 40.0f);
    // Lowering the chase limit opens a gap below the idle threshold, which stays at 50; a rival at
    // 40 is then in neither range. No frame has run with this rival yet, so it has not chased
    // under the old limit.
    gap.script->enemy_distance = 30.0f;
    gap.lv.runFor(1.0);
    EXPECT_EQ(gap.anim->currentClip(), "") << "between 30 and 50 nothing changes";
    EXPECT_FLOAT_EQ(gap.self->position().z, 40.0f);
}

TEST(RivalSensing, ABiteStartedInRangeLandsAfterThePlayerLeaves) {
    Rival r("Scene5", 4.0f);
    r.lv.runFor(0.5);
    // The rival is at z = 4, so the shark is now 104 units away, far beyond the idle threshold of
    // 50.
    r.lv.shark->setPosition({0, -30, -100});  // far away: the rival idles
    // Together with the first 0.5 s this makes 3.1 s, just past the landing time of a bite begun
    // at the start. In this scene it costs 20, so the bar drops to 80 although the rival is
    // already idling.
    r.lv.runFor(2.6);
    EXPECT_FLOAT_EQ(r.lv.bar->value, 80.0f);
    EXPECT_EQ(r.anim->currentClip(), "idle");
}

}  // namespace
