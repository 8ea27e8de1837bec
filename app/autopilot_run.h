// The autopilot at work in a running game (game/autopilot/): each tick it looks at what
// the screen shows, decides, and writes its touches or mouse into the world's input
// before the tick runs, as the window and the scripts write theirs. The run also keeps
// the figures of the autopilot's report (game seconds, health, damage, captures), which
// it reads from the world as an onlooker: the bot itself never sees them.
//
// Headless, `tidebite --headless --autopilot [SCENE]` plays one level until it is won,
// failed, or out of time (Survival: until ten minutes of play), prints one line and
// exits 0 for a win (or the ten minutes), 1 otherwise. In the window the autopilot
// plays on from level to level, and a real touch, click or key hands the controls back.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "engine/core/object_ref.h"
#include "engine/device/input.h"
#include "game/autopilot/hands.h"
#include "game/autopilot/perception.h"
#include "game/autopilot/pilot.h"

namespace eng {
class World;
}

namespace app {

// Game seconds a story level may take before the autopilot counts itself stuck.
inline constexpr double kAutopilotStoryLimit = 600.0;
// Game seconds of play the autopilot must live through in the endless mode.
inline constexpr double kAutopilotSurvivalGoal = 600.0;

// The figures of one level played.
struct AutopilotTally {
    double startedAt = -1.0;  // game time when play began (the objective dismissed); -1 before
    double seconds = 0.0;     // game seconds of play
    float health = 100.0f, lowest = 100.0f;
    float damage = 0.0f;                  // health lost to hits (the endless mode's drain not counted)
    int heals = 0;                        // health gained at a touch
    std::map<std::string, int> captures;  // by kind, as the objects went from the water
};

class AutopilotSession {
public:
    // `goOn`: after a level ends, press Next (or Restart) and play on.
    AutopilotSession(eng::World& world, eng::Pointer pointer, bool goOn);

    bool active() const { return active_; }
    // Before a tick: look, decide, and write the input of this tick.
    void beforeTick();
    // After a tick: the report's figures.
    void afterTick();
    // The player takes over: every finger lifted, nothing more written.
    void handBack();

    game::autopilot::Outcome outcome() const { return pilot_.outcome(); }
    const AutopilotTally& tally() const { return tally_; }
    std::string status() const { return pilot_.status(); }
    const game::autopilot::Intent& lastIntent() const { return intent_; }

private:
    eng::World& world_;
    game::autopilot::Pilot pilot_;
    game::autopilot::Hands hands_;
    game::autopilot::Perception seen_;
    game::autopilot::Intent intent_;
    AutopilotTally tally_;
    std::map<uint32_t, std::string> present_;  // creatures in the water after the last tick
    std::string scene_;
    double watched_ = 0.0;  // real seconds of ticks
    bool active_ = true;
};

// The headless run of one level (see the file comment); the line goes to `out`.
int runAutopilot(eng::World& world, eng::Pointer pointer, std::ostream& out);

// One line of the report: "autopilot SCENE: won in ...".
std::string autopilotLine(const std::string& scene, const AutopilotTally& t, bool won, bool endless,
                          const std::string& stuck);

}  // namespace app
