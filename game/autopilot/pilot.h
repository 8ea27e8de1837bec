// The autopilot's policy: from what the player sees (perception.h) to what the player's
// hands do (an Intent: the joystick knob's deflection, a depth button held, a control
// tapped). It reads nothing but the Perception it is handed each tick, and remembers
// only what a player would: what it saw and where, and what it is trying to do.
//
// How it plays, as a player who has read the objective and the radar key would:
// - dialogs: OK on the objective, Resume on a pause; it reports a won or failed level
//   (and, when told to go on, presses Next or Restart);
// - the objective's markers say what counts: it swims to the cheapest marked creature
//   it sees (or, off screen, toward the nearest radar blip of a kind that was marked),
//   at its depth; hunters' boats are reached along their length, just under the
//   surface, where their beams never sweep; a rival shark is bitten from inside its
//   reach with the attack button;
// - it keeps out of every beam it sees (crossing one deeper than it reaches) and away
//   from rival sharks it does not mean to fight;
// - in the endless mode, with no counter to fill, it feeds on the boat men and dolphins
//   it sees, passing through a boat man again and again, and keeps far from the rivals.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/autopilot/perception.h"

namespace game::autopilot {

// What the hands do this tick.
struct Intent {
    bool hold = false;      // a finger (or the mouse) stays on the knob
    glm::vec2 stick{0.0f};  // its deflection, in reaches: x right, y ahead, length <= 1
    int depth = 0;          // +1 hold the rise button, -1 the dive button
    std::string tap;        // a control to tap (a suffix of its path), or empty
};

enum class Outcome { Playing, Won, Failed };

class Pilot {
public:
    // `goOn`: after a level ends, press Next (or Restart) instead of stopping there.
    // `wideTurns`: the shark swims on while it turns and cannot turn on the spot (the
    // mouse's joystick), so a rival is cornered rather than chased.
    explicit Pilot(bool goOn = false, bool wideTurns = false) : goOn_(goOn), wideTurns_(wideTurns) {}

    // One tick: `seconds` is the time the player has been watching (the tick's length
    // added up; paused or not).
    Intent decide(const Perception& p, double seconds);

    Outcome outcome() const { return outcome_; }
    // What it is trying and where, for a report when it gets stuck.
    std::string status() const;

private:
    struct Memory {
        std::string kind, radarWord;
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        double seen = 0.0;  // when last seen
        bool marked = false;
    };
    struct Goal {
        bool any = false;
        glm::vec3 point{0.0f};
        std::string what;
    };

    Intent dialogs(const Perception& p);
    void remember(const Perception& p);
    Goal chooseGoal(const Perception& p);
    Goal storyGoal(const Perception& p);
    Goal survivalGoal(const Perception& p);
    Goal hunterApproach(const Memory& m, const Perception& p);
    Intent steerTo(const Perception& p, const Goal& goal);
    void keepClear(const Perception& p, Goal& goal) const;
    bool biteRival(const Perception& p, Intent& out);
    bool cornerRival(const Perception& p, const Memory& rival, Intent& out);
    float costOf(const Memory& m, const Perception& p) const;

    bool goOn_;
    bool wideTurns_;
    int cornerPhase_ = 0;  // cornering a rival: 0 not yet, 1 over it, 2 waiting, 3 in
    Outcome outcome_ = Outcome::Playing;
    double now_ = 0.0;
    double lastTap_ = -10.0;
    std::map<uint32_t, Memory> memory_;
    std::map<std::string, bool> countingWords_;  // radar words of kinds seen marked
    uint32_t target_ = UINT32_MAX;
    std::string trying_ = "waiting for the level";
    glm::vec3 shark_{0.0f};
    int depthHeld_ = 0;
    // The endless mode's passes through a boat man: after touching one, swim on to here.
    bool passing_ = false;
    glm::vec3 passEnd_{0.0f};
    double passUntil_ = 0.0;
    bool closing_ = false;  // on a hunter's boat, along its length
    // A bite on a rival: when the last attack was tapped.
    double bitAt_ = -10.0;
};

}  // namespace game::autopilot
