// Plays a replay into a world: before each frame the events recorded for it go in
// through the same doors they came through (eng::Input, the controls the window
// presses itself, the background pause, the screen size), and after each frame with
// a recorded hash the state is checked against it. No other input is mixed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/control_presses.h"
#include "app/replay_file.h"
#include "engine/core/world.h"

namespace app {

class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}

    // Before the world's next frame: that frame's events.
    void beforeTick(eng::World& world);
    // After a frame: false when its hash differs from the recorded one, with
    // `difference` as "LINE: tick T is the first that differs..." and what differs.
    bool afterTick(eng::World& world, std::string& difference);
    // The world has run the replay's last frame.
    bool finished(const eng::World& world) const { return world.time().frameCount() >= replay_.endTick; }
    size_t hashesMatched() const { return matched_; }

private:
    const Replay& replay_;
    size_t nextStep_ = 0, nextCheck_ = 0, matched_ = 0;
    ControlPresses presses_;
};

}  // namespace app
