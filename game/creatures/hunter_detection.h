// A hunter's search beam (Detection_Script, on the object that carries the beam) and a
// gunner that keeps facing a target (ShootingScript).
//
// Detection_Script casts one ray per frame tick from its object along the object's own
// up axis, Raycast_lenght units long. When the first thing hit has a hierarchy root
// tagged "Shark" the beam turns red (255, 0, 0, 0.4), stops sweeping (the Animation of
// the first active "Cone" is disabled), Waterfall shows and, with no volley in flight
// (`once` false), the gunshot of the first active "GunFire" plays and a volley starts:
// 2 s later the shark takes the loaded level's hunterVolley (game/core/levels.h; none
// outside the table), or, with the bar at 0 or below, the level failed dialog is asked
// for. Otherwise the beam is green (0, 1, 0, 1),
// sweeps, Waterfall hides and "player not found" is logged, on every frame.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/widgets/widgets.h"
#include "game/creatures/creature_support.h"
#include "game/creatures/due_times.h"

namespace game {

class Detection_Script : public eng::Behaviour {
public:
    static constexpr float kVolleySeconds = 2.0f;  // from the shot to the damage
    static constexpr float kFlashSeconds = 1.5f;   // each sighting hides Waterfall this much later

    eng::ObjectRef detection;             // the visible beam; its Renderer's colour shows the state
    eng::CompRef<eng::Slider> healthbar;  // the health bar
    int32_t Raycast_lenght = 0;           // reach of the ray, world units
    eng::ObjectRef Waterfall;             // shown while the hunter fires
    bool once = false;                    // a volley is in flight

    void awake() override;
    void update() override;
    void onDisable() override;

    // Waits `delay`, then hides Waterfall.
    eng::Sequence Waterfall_on_of(float delay);
    // Waits `delay`, then the volley's damage step.
    eng::Sequence DecreaseShark_Health(float delay);

private:
    void setBeamColour(bool seen);
    void setSweep(bool on);
    // The many Waterfall_on_of(1.5) of consecutive sightings, as due times.
    creatures::DueTimes<256> flashEnds_;
    // Found by name; kept while they stay active, since the beam needs "Cone" every frame.
    creatures::NamedObject cone_{"Cone"};
    creatures::NamedObject gunFire_{"GunFire"};
};

class ShootingScript : public eng::Behaviour {
public:
    eng::ObjectRef target;  // faced while its object is active by its own flag
    float xOffset = 3.5f;   // subtracted from the target's world x for the facing point

    void update() override;
};

void describeClass(eng::ClassBuilder<Detection_Script>& b);
void describeClass(eng::ClassBuilder<ShootingScript>& b);

}  // namespace game
