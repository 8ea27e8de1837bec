// What a radar display shows, worked out from the world without drawing anything:
// the objects around the player, each a blip in the colour of its kind, turned with
// the player's heading. The kinds are a table the game fills (game/content): the
// tag of the object the radar centres on, and the root tags it shows with their
// colours. The window draws a RadarView as it is handed.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/value_types.h"

namespace eng {

class RadarDisplay;
class World;

class RadarKinds {
public:
    // The process-wide kinds, which radarView() reads. Read-only once a scene loads.
    static RadarKinds& global();

    // The tag of the object the radar centres on (the first active one).
    void setCentreTag(std::string tag) { centreTag_ = std::move(tag); }
    const std::string& centreTag() const { return centreTag_; }
    // Root objects tagged `tag` show as blips in `color`; a second call recolours.
    void add(const std::string& tag, Color color) { colors_[tag] = color; }
    // The colour of `tag`'s blips; null for a tag the radar does not show.
    const Color* colorOf(const std::string& tag) const {
        const auto it = colors_.find(tag);
        return it != colors_.end() ? &it->second : nullptr;
    }

private:
    std::string centreTag_;
    std::map<std::string, Color> colors_;
};

struct RadarBlip {
    glm::vec2 at;  // in the radar's disc: 1 is its radius, +y straight ahead, +x to the right
    Color color;
};

struct RadarView {
    bool centred = false;  // an object to centre on was found; without one nothing is shown
    std::vector<RadarBlip> blips;
};

// Fills `out` (its storage reused) with what `radar` shows: the active root objects
// of a shown kind within its range around the centre object, that one excluded.
void radarView(const World& world, const RadarDisplay& radar, const RadarKinds& kinds, RadarView& out);

}  // namespace eng
