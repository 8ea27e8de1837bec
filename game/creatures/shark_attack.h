// Captures on contact, on a trigger volume that moves with the player shark. The
// victim's kind is the tag of the entering object itself (not its root): the victim
// vanishes, a capture object takes the shark's place (its world position and Euler
// angles, no offset) and hides the shark's normal look "killer_whale:group"; a timed
// sequence later hides the capture object, shows SharkBackgrd and, where that kind
// counts in the loaded level (game/core/levels.h; tube riders and jet skis everywhere),
// adds one kill to the tally of "Target_count_script".
//
// Missing named objects ("killer_whale:group" during a second capture, "Scream",
// "boatcracking", "Target_count_script") skip only the step that needs them, with one
// warning each. Every object field may be empty; steps on an empty field are skipped.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"

namespace game {

class NoOfKilled;

class SharkAttack : public eng::Behaviour {
public:
    static constexpr float kSwimClipSpeed = 0.35f;  // playback speed of the shark's "Swim"
    static constexpr float kBoatSeconds = 3.0f;     // Enable_Shark2, Enable_Shark3, Enable_Shark4
    static constexpr float kWreckSeconds = 1.8f;    // Enable_boat2
    static constexpr float kShortSeconds = 1.5f;    // Enable_AttackShark, Enable_Diver_whale

    eng::ObjectRef Shark;             // the player shark (pose source; its Animation holds "Swim")
    eng::ObjectRef Shark2;            // capture object for boats
    eng::ObjectRef Shark3;            // capture object for tube riders and jet skis
    eng::ObjectRef Shark4;            // capture object for hunters
    eng::ObjectRef AttackShark;       // capture object for fish
    eng::ObjectRef boat2;             // breaking boat after a boat or "hunter1" capture
    eng::ObjectRef boat3;             // breaking boat after a "hunter2" capture
    eng::ObjectRef SharkBackgrd;      // the shark's normal look, shown at the end of every capture
    eng::CompRef<NoOfKilled> killed;  // the tracker on "Target_count_script", found at wake-up
    eng::ObjectRef waterfall;         // hidden when a hunter capture starts and ends
    eng::ObjectRef Diver_whale;       // capture object for scuba divers

    void awake() override;
    void onTriggerEnter(eng::Collider& other) override;

    eng::Sequence Enable_Shark2();
    eng::Sequence Enable_boat2();
    eng::Sequence Enable_Shark3();
    eng::Sequence Enable_Shark4();
    eng::Sequence Enable_AttackShark();
    eng::Sequence Enable_Diver_whale();

private:
    enum class Victim { Boat, Tube, Jetski, Hunter1, Hunter2, Hunter3, Fish, Diver };
    void capture(Victim kind, eng::GameObject& victim);
    void beginCapture(const eng::ObjectRef& captureObject, bool scream);
    void endCapture(const eng::ObjectRef& captureObject);
};

void describeClass(eng::ClassBuilder<SharkAttack>& b);

}  // namespace game
