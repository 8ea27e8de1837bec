// The prey's own side of a contact with the player shark (a collider whose hierarchy
// root is tagged "Shark"); the shark's captures run independently on the same contact.
//
//   SwimerDetection     the swimmer starts swimming along its path ("IsSwim", path follower)
//   DolphinDetection    the same for a dolphin (its own root tagged "Dolphin"); in an
//                       endless level (Survival) the shark gains 10 (only above 0 and below
//                       99, capped at 100) and the first two children of the dolphin's root
//                       are hidden
//   FishAttackByShark   the player shark plays "Attack"
//   ScubaAttackByShark  the player shark plays "Attack"
//   BoatManDestruction  in an endless level the shark gains 10, capped at 100
//
// A shark made of several colliders reacts once per entry: when the first of its
// colliders enters, and again only after all of them have left.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/widgets/widgets.h"
#include "game/creatures/creature_support.h"

namespace eng {
class Animator;
class PathFollower;
}  // namespace eng

namespace game {

// Shared entry counting of the five reactions.
class PreyReaction : public eng::Behaviour {
public:
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void onDisable() override;

protected:
    // One entry of the player shark.
    virtual void react() = 0;

private:
    creatures::SharkInside inside_;
};

class SwimerDetection : public PreyReaction {
public:
    eng::ObjectRef Swimmer;                  // carries the animator and the path follower
    eng::CompRef<eng::Animator> anim;        // found on Swimmer at start
    eng::CompRef<eng::PathFollower> script;  // found on Swimmer at start

    void start() override;

protected:
    void react() override;
};

class DolphinDetection : public PreyReaction {
public:
    static constexpr float kGain = 10.0f;
    static constexpr float kGainBelow = 99.0f;  // no gain at this value or above

    eng::ObjectRef Dolphin;                  // carries the animator and the path follower
    eng::CompRef<eng::Slider> healthbar;     // the health bar
    eng::CompRef<eng::Animator> anim;        // found on Dolphin at start
    eng::CompRef<eng::PathFollower> script;  // found on Dolphin at start

    void start() override;
    // Heals, logs the dolphin root's children 0 and 1 and hides them, then waits the
    // length of the animator's current state.
    eng::Sequence Incresehealth();

protected:
    void react() override;
};

class FishAttackByShark : public PreyReaction {
public:
    eng::ObjectRef player;  // the player shark; its Animation holds "Attack"

protected:
    void react() override;
};

class ScubaAttackByShark : public PreyReaction {
public:
    eng::ObjectRef player;  // the player shark; its Animation holds "Attack"

protected:
    void react() override;
};

class BoatManDestruction : public PreyReaction {
public:
    static constexpr float kGain = 10.0f;

    eng::CompRef<eng::Slider> healthSlider;  // the health bar

protected:
    void react() override;
};

void describeClass(eng::ClassBuilder<SwimerDetection>& b);
void describeClass(eng::ClassBuilder<DolphinDetection>& b);
void describeClass(eng::ClassBuilder<FishAttackByShark>& b);
void describeClass(eng::ClassBuilder<ScubaAttackByShark>& b);
void describeClass(eng::ClassBuilder<BoatManDestruction>& b);

}  // namespace game
