// A rival shark's own bite, on the rival's trigger volume: keeps the rival turned
// toward `target` (about the vertical axis) and, whenever the player shark enters the
// volume, shows the first look stage, plays "Attack" on EnemyShark and takes 25 from
// the health bar (only above 0; at 0 or below it asks for the level failed dialog).
//
// A player shark made of several colliders enters once: the bite comes when the first
// of them enters, and again only after all of them have left.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/widgets/widgets.h"
#include "game/creatures/creature_support.h"

namespace game {

class AttackOnShark : public eng::Behaviour {
public:
    static constexpr float kBite = -25.0f;  // health change of one bite

    eng::ObjectRef target;                // the player shark
    float xOffset = 3.5f;                 // subtracted from the target's world x for the facing point
    eng::ObjectRef EnemyShark;            // the rival's model; its Animation holds "Attack"
    eng::CompRef<eng::Slider> Healthbar;  // the health bar
    eng::ObjectRef s1, s2, s3, s4;        // this rival's four-stage look set

    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void onDisable() override;

private:
    creatures::SharkInside inside_;
};

void describeClass(eng::ClassBuilder<AttackOnShark>& b);

}  // namespace game
