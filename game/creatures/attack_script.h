// The player's side of fights, on a trigger volume of the player shark: attack windows
// opened by the attack button, bites on rival sharks (root tagged "EnemyShark") inside
// a window, the third bite of the level killing the rival touched and every counted
// bite after it killing at once, and dolphin captures (root tagged "Dolphin") at any
// time, which slow game time to 0.75 for 2 s of game time.
//
// Counting: a rival's kill, and the end of a bite in the levels whose firstBiteEndCounts
// is set, count once per behaviour (Addonce); dolphin captures count where the level's
// row says (game/core/levels.h).
// The sequences read `temp` when each step runs: a later contact replaces it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"

namespace game {

class NoOfKilled;

class AttackScript : public eng::Behaviour {
public:
    static constexpr float kWindowSeconds = 1.5f;   // Enable_Shark4: attack window and look swap
    static constexpr float kBiteSeconds = 1.5f;     // disable_object, and before "die" in disable_Enemyshark
    static constexpr float kDolphinSeconds = 2.0f;  // disable_Dolphin, game time
    static constexpr float kDolphinTimeScale = 0.75f;  // while a dolphin capture shows

    eng::ObjectRef AttackShark;       // the attack look; follows `player` every frame tick
    eng::ObjectRef AttackShark_back;  // shown with the attack look, hidden 1.5 s later
    eng::ObjectRef shark_backgrd;     // the normal look
    eng::ObjectRef player;            // the player shark: pose source
    eng::CompRef<NoOfKilled> killed;  // found at wake-up on "Target_count_script"
    eng::ObjectRef temp;              // the rival or dolphin object touched last
    bool IsAttack = false;            // inside an attack window
    bool once = false;                // bite gate: set by a counted bite, cleared by disable_object
    int32_t AttackCount = 0;          // bites on rivals since the level started
    eng::ObjectRef s1, s2, s3, s4;    // the four-stage look set
    eng::ObjectRef Dolphin_Whale;     // capture object for dolphins
    bool Addonce = false;             // once set, rival kills and bite ends no longer count

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;

    // The attack button: shows the look for AttackCount, opens a 1.5 s window.
    void PauseForAttack();
    // Closes the attack window at once.
    void Attackover();

    eng::Sequence Enable_Shark4();
    eng::Sequence disable_object();
    eng::Sequence disable_Enemyshark();
    eng::Sequence disable_Dolphin();

private:
    void showAttackLook();
    void countBite();
};

void describeClass(eng::ClassBuilder<AttackScript>& b);

}  // namespace game
