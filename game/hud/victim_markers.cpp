/*
 * Works out which creatures count in a level and where their markers go on the screen and the
 * radar. countingVictims() filters the world's root objects by tag; lists like the one it returns
 * go to placeVictimMarkers() and anyWithin(), which skip null references and inactive objects, so
 * a list gathered once stays usable as creatures go. Both measure reach with touchDistance(), so
 * the bite test and the markers agree. Nothing is remembered between calls.
 */
#include "game/hud/victim_markers.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera_view.h"
#include "game/core/creature_tags.h"

namespace game::hud {

bool countsToward(std::string_view tag, const levels::Level& level) {
    namespace t = tags;
    if (tag == t::kTubePerson || tag == t::kTubePerson2 || tag == t::kTubePerson3 || tag == t::kJetski ||
        tag == t::kJetski1 || tag == t::kEnemyShark)
        return true;
    if (tag == t::kDiver) return level.diversCount;
    if (tag == t::kHunter1 || tag == t::kHunter2 || tag == t::kHunter3) return level.huntersCount;
    if (tag == t::kDolphin) return level.dolphins != levels::Dolphins::DoNotCount;
    return false;
}

namespace {

// Pins a point outside the screen (less the margin) to its edge, along the line from
// the screen's centre, and says which edge.
Edge pinToEdge(glm::vec2& at, glm::vec2 size, float margin) {
    const glm::vec2 lo{margin, margin}, hi = size - glm::vec2(margin);
    if (at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y) return Edge::None;
    // The offset from the centre is scaled until it first meets a side. With a screen of 800 by
    // 600, a margin of 50 and a point at (1200, 300), d is (800, 0), half is (350, 250) and sx is
    // 0.4375, so the point lands at (750, 300) on the right edge. The 1e30 is for a side the line
    // never meets.
    const glm::vec2 centre = size * 0.5f, d = at - centre, half = centre - glm::vec2(margin);
    const float sx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float sy = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    at = centre + d * std::min(sx, sy);
    if (sx < sy) return d.x < 0 ? Edge::Left : Edge::Right;
    return d.y < 0 ? Edge::Bottom : Edge::Top;
}

}  // namespace

float touchDistance(const Jaws& jaws, const eng::GameObject& victim) {
    const auto* own = victim.getComponent<eng::Collider>();
    return jaws.radius + (own ? static_cast<float>(own->radius) : 0.0f);
}

bool anyWithin(const Jaws& jaws, const std::vector<eng::ObjectRef>& victims, float slack) {
    if (!jaws.at) return false;
    for (const eng::ObjectRef& ref : victims) {
        const eng::GameObject* o = ref.get();
        if (o && o->activeInHierarchy() &&
            glm::distance(o->position(), jaws.at->position()) < touchDistance(jaws, *o) + slack)
            return true;
    }
    return false;
}

std::vector<eng::ObjectRef> countingVictims(const eng::World& world, const levels::Level& level) {
    std::vector<eng::ObjectRef> out;
    for (eng::GameObject* o : world.roots())
        if (countsToward(o->tag(), level)) out.emplace_back(o);
    return out;
}

void placeVictimMarkers(const eng::GameObject& shark, const Jaws& jaws,
                        const std::vector<eng::ObjectRef>& victims, const eng::CameraView& view,
                        glm::vec2 size, float margin, std::vector<VictimMarker>& out) {
    out.clear();
    if (!view.found) return;
    for (const eng::ObjectRef& ref : victims) {
        const eng::GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        VictimMarker m;
        m.victim = o;
        bool inFront = false;
        m.at = eng::toScreen(view, size, o->position(), inFront);
        m.edge = pinToEdge(m.at, size, margin);
        const float dy = o->position().y - shark.position().y;
        float arrow = kDepthArrowUnits;
        float gap = glm::distance(o->position(), shark.position());
        if (jaws.at) {
            const float touch = touchDistance(jaws, *o);
            // A creature 2.5 units up is within kDepthArrowUnits, but with a touch distance of 3
            // the threshold falls to 2.1 and it gets an arrow.
            arrow = std::min(arrow, kDepthShareOfReach * touch);
            // Negative once the volumes overlap: the creature still counts as close, and metres is
            // held at 0 below.
            gap = glm::distance(o->position(), jaws.at->position()) - touch;
            m.close = gap < kCloseUnits;
        }
        m.metres = static_cast<int>(std::lround(std::max(0.0f, gap)));
        m.depth = dy > arrow ? Depth::Above : dy < -arrow ? Depth::Below : Depth::Level;
        out.push_back(m);
    }
}

bool radarSpot(const eng::GameObject& centre, glm::vec3 at, float range, glm::vec2& spot) {
    glm::vec3 fwd = centre.forward();
    fwd.y = 0.0f;
    // A shark heading straight up or down has no flat heading to normalize, so the radar falls
    // back to +z.
    fwd = glm::length(fwd) < 1e-4f ? glm::vec3(0, 0, 1) : glm::normalize(fwd);
    const glm::vec3 right{fwd.z, 0.0f, -fwd.x};
    const glm::vec3 d = at - centre.position();
    const glm::vec2 p{glm::dot(d, right), glm::dot(d, fwd)};
    const float r = std::max(1.0f, range);
    // Written even when the result is false. Heading +z with a range of 100, a creature 30 to the
    // right and 40 ahead gives (0.3, 0.4).
    spot = p / r;
    return glm::length(p) <= r;
}

}  // namespace game::hud
