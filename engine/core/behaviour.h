// Behaviours: the game's own code, attached to scene objects.
//
// Callbacks, as the world calls them (see engine/core/frame.h for the frame's order):
//   awake()       once, when the object is first active (at scene load or creation);
//   onEnable()    after awake and whenever the behaviour becomes enabled on an active object;
//   start()       once, in the start phase of the next frame, before the first update;
//   update()      every frame tick while enabled on an active object;
//   onTrigger*()  after each physics step, for contacts of a trigger with this object;
//   onDisable()   when it stops being enabled on an active object (also before destroy);
//   onDestroy()   once, when the object is freed at the end of the frame (if awoken).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace eng {

class Collider;

class Behaviour : public Component {
public:
    bool isBehaviour() const override { return true; }

    virtual void awake() {}
    virtual void start() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void update() {}
    // `other` is the collider of the other object; its object and hierarchy root are
    // other.gameObject() and other.gameObject().root().
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onDestroy() {}

    // Runs the sequence's first step now; see engine/core/sequence.h for its lifecycle.
    void startSequence(Sequence sequence);
    void stopAllSequences();
    // Calls the public operation `operation` (no arguments) of this behaviour after
    // `delaySeconds` of game time. Cancelled when the object is destroyed; it still
    // fires while the object is inactive. An unknown operation is reported when asked for.
    void invoke(const std::string& operation, float delaySeconds);

    bool hasStarted() const { return started_; }
    bool hasAwoken() const { return awoken_; }

private:
    friend class World;
    friend class TickList;
    // Kept small: with Component's fields they fill the first 44 bytes, and a
    // behaviour's own fields follow at once (the hot part of a ticking behaviour is
    // then one cache line or less).
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    // Its entry in the world's tick list (engine/core/tick_list.h). Slots follow the
    // order behaviours were attached in, and keep that order when the list is
    // squeezed, so they also order the start phase.
    uint32_t tickSlot_ = 0;
};

}  // namespace eng
