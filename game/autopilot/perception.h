// What the autopilot knows of the game: only what a player sees on the screen or can
// infer from it, gathered in one place each tick. The bot's policy (pilot.h) reads this
// and nothing else, so it has no way to the game's fields, triggers or level rows.
//
// - Objects drawn on the screen this frame (in front of the viewing camera, inside the
//   picture, within sight through the water; occlusion is ignored), each with its kind
//   (its tag, or the model it is drawn as) and where it is. A diver is recognisable as a
//   diver once it is in view.
// - The player's own shark, which the camera follows.
// - The radar's blips, as the offsets they stand for around the shark (the radar turns
//   with the shark's heading), named by the radar key's word for their colour.
// - The play screen's markers on what counts toward the objective: where each is drawn,
//   whether it points up or down, whether it is pinned to the screen's edge.
// - The HUD: the health bar's value, the kill counter's text, the objective's text, and
//   every usable control with its rectangle (the screen layout's own).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/value_types.h"

namespace eng {
class World;
}

namespace game::autopilot {

// Something drawn on the screen.
struct Sighting {
    uint32_t id = 0;        // tells one object from another across ticks, as an eye would
    std::string kind;       // its tag ("Diver", "hunter2"), else its model ("boat_man")
    std::string radarWord;  // the radar key's word for it ("people"); empty if the radar omits it
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  // the way its model faces
    glm::vec2 pixel{0.0f};
    bool marked = false;  // a marker of the objective sits on it
};

struct RadarBlip {
    std::string kind;        // the radar key's word ("people", "sharks", ...)
    glm::vec2 offset{0.0f};  // world x, z from the shark
};

struct ObjectiveMarker {
    glm::vec2 pixel{0.0f};
    int depth = 0;        // +1 well above the shark, -1 well below, 0 about level
    bool atEdge = false;  // out of view: pinned to the edge, pointing the way
};

struct Control {
    std::string path;  // the control's place in the screen's tree ("Level Complete/Next")
    eng::Rect rect;
    bool usable = true;  // drawn as usable (a locked button is greyed)
    glm::vec2 centre() const { return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}; }
};

struct Perception {
    glm::vec2 screen{800.0f, 480.0f};  // pixels
    bool sharkShown = false;
    glm::vec3 shark{0.0f};
    glm::vec3 sharkForward{0.0f, 0.0f, 1.0f};
    std::vector<Sighting> seen;
    std::vector<RadarBlip> radar;
    bool radarShown = false;
    std::vector<ObjectiveMarker> markers;
    bool healthShown = false;
    float health = 0.0f;
    std::string counter;    // the kill counter, "1/2"; empty when not shown
    std::string objective;  // the objective dialog's text while it shows
    std::vector<Control> controls;
    bool knobShown = false;
    glm::vec2 knob{0.0f};   // the joystick knob's centre, pixels
    float knobSide = 0.0f;  // its drawn size, pixels
    bool loading = false;   // a loading picture covers the screen

    // The first control whose path ends with `suffix` (whole names), or null.
    const Control* control(std::string_view suffix) const;
};

// Fills `out` from what `world` shows on a screen of its device's size.
void perceive(const eng::World& world, Perception& out);

}  // namespace game::autopilot
