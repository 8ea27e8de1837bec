/*
 * Turns world positions into radar blips in two passes over the object slots: one finds the centre
 * object, the other projects the shown roots onto its level heading.
 */
#include "engine/widgets/radar_view.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/widgets/radar_display.h"

namespace eng {

RadarKinds& RadarKinds::global() {
    static RadarKinds kinds;
    return kinds;
}

void radarView(const World& world, const RadarDisplay& radar, const RadarKinds& kinds, RadarView& out) {
    out.centred = false;
    out.blips.clear();
    const GameObject* centre = nullptr;
    for (const GameObject* o : world.objectSlots())
        if (o && o->activeInHierarchy() && o->tag() == kinds.centreTag()) {
            centre = o;
            break;
        }
    if (!centre) return;
    out.centred = true;
    glm::vec3 fwd = centre->forward();
    fwd.y = 0;
    // Looking straight up or down leaves no level heading to normalize, so +z stands in.
    if (glm::length(fwd) < 1e-4f) fwd = {0, 0, 1};
    fwd = glm::normalize(fwd);
    // The heading turned a quarter to the right: (0, 0, 1) gives (1, 0, 0).
    const glm::vec3 right{fwd.z, 0, -fwd.x};
    const float range = std::max(1.0f, radar.range);
    for (const GameObject* o : world.objectSlots()) {
        if (!o || !o->activeInHierarchy() || o->parent() || o == centre) continue;
        const Color* color = kinds.colorOf(o->tag());
        if (!color) continue;
        const glm::vec3 d = o->position() - centre->position();
        const glm::vec2 p{glm::dot(d, right), glm::dot(d, fwd)};
        if (glm::length(p) > range) continue;
        // With a range of 100, an object 50 units straight ahead lands at (0, 0.5).
        out.blips.push_back({p / range, *color});
    }
}

}  // namespace eng
