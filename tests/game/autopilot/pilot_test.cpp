// The autopilot's policy on small hand-made views of the screen: which dialog button it
// taps and what it makes of a result, which way it steers and dives toward what the
// objective marks, how it keeps out of a beam's fan and away from rivals, and how it
// bites a rival from inside it.
#include "game/autopilot/pilot.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using game::autopilot::Control;
using game::autopilot::Intent;
using game::autopilot::Outcome;
using game::autopilot::Perception;
using game::autopilot::Pilot;
using game::autopilot::Sighting;

Control control(const std::string& path) { return {path, {100, 100, 50, 50}, true}; }

// The play screen of a story level, the shark at (0, -30, 0) heading +z.
Perception playing(const char* counter = "0/2") {
    Perception p;
    p.sharkShown = p.knobShown = p.healthShown = true;
    p.knob = {96, 96};
    p.knobSide = 64;
    p.health = 100;
    p.counter = counter;
    p.shark = {0, -30, 0};
    p.controls = {control("Player Controls/AttackButton"), control("Player Controls/UpButton"),
                  control("Player Controls/DownButton")};
    return p;
}

Sighting sighting(uint32_t id, const char* kind, glm::vec3 at, bool marked) {
    Sighting s;
    s.id = id;
    s.kind = kind;
    s.position = at;
    s.marked = marked;
    return s;
}

TEST(Pilot, DialogsAreAnsweredAndResultsRead) {
    const struct {
        const char* control;
        bool goOn;
        const char* tapped;  // empty: nothing
        Outcome outcome;
    } cases[] = {
        {"Level HUD/Objective Dialog/Panel/OK", false, "Objective Dialog/Panel/OK", Outcome::Playing},
        {"Level HUD/Pause Dialog/Resume", false, "Pause Dialog/Resume", Outcome::Playing},
        {"Level HUD/Level Complete/Next", false, "", Outcome::Won},
        {"Level HUD/Level Complete/Next", true, "Level Complete/Next", Outcome::Won},
        {"Level HUD/Level Failed/Restart", false, "", Outcome::Failed},
        {"Level HUD/Level Failed/Restart", true, "Level Failed/Restart", Outcome::Failed},
    };
    for (const auto& c : cases) {
        Pilot pilot(c.goOn);
        Perception p;
        p.controls = {control(c.control)};
        const Intent first = pilot.decide(p, 1.0);
        EXPECT_EQ(first.tap, c.tapped) << c.control;
        EXPECT_EQ(pilot.outcome(), c.outcome) << c.control;
        EXPECT_FALSE(first.hold) << c.control;
        // One tap, not one a tick: the dialog has a moment to go.
        EXPECT_EQ(pilot.decide(p, 1.0 + 1.0 / 60).tap, "") << c.control;
    }
    // A name that only ends like a control's is not that control.
    Pilot pilot;
    Perception p;
    p.controls = {control("Level HUD/Level Complete/NotNext")};
    EXPECT_EQ(pilot.decide(p, 1.0).tap, "");
    EXPECT_EQ(pilot.outcome(), Outcome::Playing);
}

TEST(Pilot, SteersAndDivesTowardWhatTheObjectiveMarks) {
    const struct {
        glm::vec3 at;
        int turn;   // sign of the knob's x
        int depth;  // the depth button held
    } cases[] = {
        {{10, -30, 20}, +1, 0}, {{-10, -30, 20}, -1, 0}, {{0, -30, 20}, 0, 0},
        {{0, -45, 20}, 0, -1},  {{0, -26, 20}, 0, +1},   {{0, -30, -20}, +1, 0},  // behind: a turn either way
    };
    for (const auto& c : cases) {
        Pilot pilot;
        Perception p = playing();
        p.seen = {sighting(7, "Diver", c.at, true), sighting(8, "Fishes", {0, -30, 3}, false)};
        const Intent in = pilot.decide(p, 10.0);
        EXPECT_TRUE(in.hold);
        EXPECT_LE(glm::length(in.stick), 1.0f + 1e-4f);
        if (c.turn == 0) {
            EXPECT_NEAR(in.stick.x, 0.0f, 0.05f) << c.at.x << " " << c.at.z;
            EXPECT_GT(in.stick.y, 0.9f) << "straight ahead";
        } else {
            EXPECT_EQ(in.stick.x > 0.0f ? 1 : -1, c.turn) << c.at.x << " " << c.at.z;
        }
        EXPECT_EQ(in.depth, c.depth) << c.at.y;
        EXPECT_NE(pilot.status().find("Diver"), std::string::npos) << pilot.status();
    }
}

TEST(Pilot, CrossesABeamsFanOnlyBelowItsReach) {
    // A diver beyond a hunters' boat whose beam sweeps across it (the boat faces +z, its
    // fan lies in the plane z = 20): the shark goes under; a boat off to the side changes nothing.
    const struct {
        glm::vec3 boat;
        int depth;
    } cases[] = {{{0, -23, 20}, -1}, {{60, -23, 20}, 0}};
    for (const auto& c : cases) {
        Pilot pilot;
        Perception p = playing();
        p.seen = {sighting(1, "Diver", {0, -30, 40}, true), sighting(2, "hunter3", c.boat, false)};
        const Intent in = pilot.decide(p, 10.0);
        EXPECT_EQ(in.depth, c.depth) << c.boat.x;
        EXPECT_EQ(pilot.status().find("under the beam") != std::string::npos, c.depth != 0) << pilot.status();
    }
}

TEST(Pilot, AHunterIsReachedAlongItsBoatsLength) {
    Pilot pilot;
    Perception p = playing();
    p.shark = {10, -24.55f, 0};
    p.seen = {sighting(3, "hunter1", {0, -23, 30}, true)};
    pilot.decide(p, 10.0);
    EXPECT_NE(pilot.status().find("lining up"), std::string::npos) << pilot.status();
    p.shark = {0.1f, -24.55f, 18};  // on its line, short of it
    const Intent in = pilot.decide(p, 11.0);
    EXPECT_NE(pilot.status().find("closing"), std::string::npos) << pilot.status();
    EXPECT_GT(in.stick.y, 0.9f);
}

TEST(Pilot, BitesARivalFromInsideItAndAgainOnceTheAttackIsOver) {
    Pilot pilot;
    Perception p = playing("0/1");
    p.seen = {sighting(5, "EnemyShark", {0, -30, 1}, true)};
    const Intent first = pilot.decide(p, 10.0);
    EXPECT_EQ(first.tap, "AttackButton");
    EXPECT_FALSE(first.hold) << "the shark stays while it bites";
    EXPECT_EQ(pilot.decide(p, 11.0).tap, "") << "the first attack still lasts";
    EXPECT_EQ(pilot.decide(p, 11.6).tap, "AttackButton");
    // Out of reach it swims in instead.
    p.seen = {sighting(5, "EnemyShark", {0, -30, 6}, true)};
    const Intent approach = pilot.decide(p, 20.0);
    EXPECT_EQ(approach.tap, "");
    EXPECT_TRUE(approach.hold);
}

TEST(Pilot, WithWideTurnsARivalIsCorneredFromAbove) {
    // The mouse's joystick cannot turn on the spot: the shark rises over the rival and
    // turns to face -x, stops there, sinks once the rival waits under the spot beside it
    // (3.5 units to the -x side), and swims straight in.
    Pilot pilot(false, true);
    Perception p = playing("0/1");
    p.seen = {sighting(5, "EnemyShark", {-8, -32, 4}, true)};
    Intent in = pilot.decide(p, 10.0);
    EXPECT_NE(pilot.status().find("rising over"), std::string::npos) << pilot.status();
    EXPECT_EQ(in.depth, +1) << "to six above the rival";
    EXPECT_LT(in.stick.x, 0.0f) << "turning left, toward -x";

    p.shark = {0, -26, 0};
    p.sharkForward = {-1, 0, 0};
    in = pilot.decide(p, 11.0);
    EXPECT_FALSE(in.hold) << "stopped, facing -x over its way";
    pilot.decide(p, 11.1);
    EXPECT_NE(pilot.status().find("waiting above"), std::string::npos) << pilot.status();

    p.seen = {sighting(5, "EnemyShark", {-3.5f, -32, 0.2f}, true)};
    pilot.decide(p, 12.0);
    in = pilot.decide(p, 12.1);
    EXPECT_EQ(in.depth, -1) << "it waits under the spot: sink to it";
    p.shark = {0, -32, 0};
    in = pilot.decide(p, 13.0);
    EXPECT_TRUE(in.hold);
    EXPECT_EQ(in.depth, 0);
    EXPECT_EQ(in.stick, glm::vec2(0.0f, 1.0f)) << "straight in";
    p.shark = {-2.5f, -32, 0};
    EXPECT_EQ(pilot.decide(p, 14.0).tap, "AttackButton");
}

TEST(Pilot, TheEndlessModeFeedsOnBoatMenAndKeepsFarFromRivals) {
    Pilot pilot;
    Perception p = playing("");  // no counter
    p.seen = {sighting(1, "boat_man", {-10, -26, 20}, false), sighting(2, "Fishes", {0, -30, 5}, false)};
    Intent in = pilot.decide(p, 10.0);
    EXPECT_NE(pilot.status().find("boat_man"), std::string::npos) << pilot.status();
    EXPECT_LT(in.stick.x, 0.0f);
    // A rival within its sensing range: away from it, whatever there is to eat.
    p.seen.push_back(sighting(3, "EnemyShark", {-20, -30, 30}, false));
    in = pilot.decide(p, 11.0);
    EXPECT_NE(pilot.status().find("keeping away"), std::string::npos) << pilot.status();
    EXPECT_GT(in.stick.x, 0.0f) << "turns from the rival, on its left ahead";
}

TEST(Pilot, SaysWhatItLooksForWhenNothingIsInSight) {
    Pilot pilot;
    const Intent in = pilot.decide(playing(), 5.0);
    EXPECT_TRUE(in.hold);
    EXPECT_GT(std::abs(in.stick.x), 0.5f) << "it turns to look around";
    EXPECT_NE(pilot.status().find("looking for"), std::string::npos) << pilot.status();
    EXPECT_NE(pilot.status().find("(0.0, -30.0, 0.0)"), std::string::npos) << pilot.status();
}

}  // namespace
