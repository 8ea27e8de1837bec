// A rival shark that senses the player by distance alone (DetectionScript, on the
// rival's root). Beyond 50 units it idles; within its chase range (above 5 units, up
// to enemy_distance) it shows its first look stage, turns toward `target` (offset by
// xOffset in x, about the vertical axis) and swims forward at `speed`; within 5 units
// (inclusive) it stops, keeps facing, plays "Attack" and starts a bite that lands 3 s
// later: above 0 health, the loaded level's rivalBite (game/core/levels.h) if the bite
// gate `once` is open, which the landing closes; at 0 or below, the level failed
// dialog is asked for. A free-running toggle flips `once` every
// 5 s while the rival is active.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/widgets/widgets.h"
#include "game/creatures/due_times.h"

namespace game {

class DetectionScript : public eng::Behaviour {
public:
    static constexpr float kStartSpeed = 3.0f;     // world units per second, set at start
    static constexpr float kBiteRange = 5.0f;      // inclusive
    static constexpr float kIdleBeyond = 50.0f;    // exclusive
    static constexpr float kBiteSeconds = 3.0f;    // from the bite to the damage
    static constexpr float kToggleSeconds = 5.0f;  // SetOnce

    float speed = 0.0f;                   // chase speed, overwritten with 3 at start
    eng::ObjectRef target;                // the point turned toward
    float xOffset = 3.5f;                 // subtracted from the target's world x
    eng::ObjectRef Attackshark;           // the rival's model; its Animation holds "Swim", "Attack", "idle"
    float enemy_distance = 50.0f;         // outer edge of the chase range
    eng::ObjectRef tr_Player;             // distances are measured to it
    eng::CompRef<eng::Slider> Healthbar;  // the health bar
    eng::ObjectRef s1, s2, s3, s4;        // the four-stage look set
    bool once = false;                    // bite gate: a bite lands only while false

    void start() override;
    void update() override;
    void onDisable() override;

    // Every 5 s of game time: flip `once`; runs for as long as the rival is active.
    eng::Sequence SetOnce();
    // One bite: waits 3 s, then lands as described above.
    eng::Sequence dcresehealth();

private:
    void land();
    // The dcresehealth of consecutive frames in bite range, as due times.
    creatures::DueTimes<256> bites_;
};

void describeClass(eng::ClassBuilder<DetectionScript>& b);

}  // namespace game
