/*
 * Rebuilds the autopilot's picture of one tick from the live world: the widgets laid out on the
 * screen, the tagged or drawn root objects the camera could show, and the radar's blips. The order
 * of the passes matters. Widgets come first because their markers are matched against the objects
 * seen, and the radar comes last because it needs the shark's heading, which the object pass fills
 * in.
 */
#include "game/autopilot/perception.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/render/camera_view.h"
#include "engine/render/scene_components.h"
#include "engine/widgets/radar_display.h"
#include "engine/widgets/radar_view.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"
#include "game/content/content.h"
#include "game/core/creature_tags.h"

namespace game::autopilot {

namespace {

// How far one sees through the water: past this the fog has all but swallowed a model.
constexpr float kSightUnits = 120.0f;
// A marker drawn within this many pixels of an object is on it.
constexpr float kMarkerOnObject = 2.0f;

// Matches whole path segments only: "HUD/Health Bar" ends with "Health Bar", but "HUD/Boss Health
// Bar" does not, as the character before the suffix is a space.
bool endsWithPath(std::string_view path, std::string_view suffix) {
    if (path.size() < suffix.size()) return false;
    if (path.substr(path.size() - suffix.size()) != suffix) return false;
    // Equal sizes are tested first; otherwise the index before the suffix would wrap below zero.
    return path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/';
}

// What an object looks like to the player: its tag, else the model it is drawn as.
std::string kindOf(const eng::GameObject& o) {
    if (!o.tag().empty() && o.tag() != "Untagged") return o.tag();
    if (const auto* r = o.getComponent<eng::Renderer>()) return r->shape;
    return {};
}

// The radar key's word for a blip's colour.
std::string radarWord(const eng::Color& c) {
    for (const content::RadarKind& k : content::radarKinds())
        if (k.color == c) return std::string(k.label);
    return "unknown";
}

// The radar key's word for what an object is, as the key lists it; empty if not listed.
std::string radarWordOf(std::string_view kind) {
    for (const content::RadarKind& k : content::radarKinds())
        for (std::string_view tag : k.tags)
            if (tag == kind) return std::string(k.label);
    return {};
}

// Controls and markers pile up, while health, counter, objective and knob keep the last match in
// layout order.
void readWidgets(const eng::World& world, const eng::ScreenMetrics& metrics, Perception& out) {
    for (const eng::PlacedWidget& w : eng::layoutScreen(world, metrics)) {
        const std::string path = w.object->path();
        if (path.find("Loading Screen/") != std::string::npos && w.image) out.loading = true;
        // A disabled button is left out, but one that is merely not interactable is listed with
        // its flag, so callers must check it.
        if (w.button && w.button->enabled()) out.controls.push_back({path, w.rect, w.button->interactable});
        if (w.slider && endsWithPath(path, "Health Bar")) {
            out.healthShown = true;
            out.health = w.slider->value;
        }
        if (w.text && endsWithPath(path, "Kill Counter")) out.counter = w.text->text;
        if (w.text && endsWithPath(path, "Objective Text")) out.objective = w.text->text;
        if (w.image && w.object->name() == "Marker") {
            const std::string& s = w.image->sprite;
            ObjectiveMarker m;
            m.pixel = {w.rect.x + w.rect.width * 0.5f, w.rect.y + w.rect.height * 0.5f};
            // Any sprite not named here leaves depth 0 and atEdge false, which reads as a marker
            // lying on its target.
            m.depth = s == "marker_above" ? 1 : s == "marker_below" ? -1 : 0;
            m.atEdge = s == "marker_left" || s == "marker_right" || s == "marker_top" || s == "marker_bottom";
            out.markers.push_back(m);
        }
        if (w.screenImage && w.object->name() == "Joystick") {
            out.knobShown = true;
            out.knob = {w.rect.x + w.rect.width * 0.5f, w.rect.y + w.rect.height * 0.5f};
            out.knobSide = std::min(w.rect.width, w.rect.height);
        }
    }
}

void readRadar(const eng::World& world, Perception& out) {
    const eng::RadarDisplay* radar = nullptr;
    // With several active radars, the last one in object order wins.
    for (eng::GameObject* o : world.objects())
        if (const auto* r = o->getComponent<eng::RadarDisplay>(); r && r->enabled() && o->activeInHierarchy())
            radar = r;
    if (!radar || !out.sharkShown) return;
    eng::RadarView view;
    eng::radarView(world, *radar, eng::RadarKinds::global(), view);
    if (!view.centred) return;
    out.radarShown = true;
    // The radar turns with the shark: +y straight ahead, +x to its right.
    glm::vec2 ahead{out.sharkForward.x, out.sharkForward.z};
    const float len = std::sqrt(ahead.x * ahead.x + ahead.y * ahead.y);
    // A shark pointing straight up or down has no heading on the ground plane; +z stands in, which
    // avoids dividing by nearly zero.
    ahead = len > 1e-4f ? ahead / len : glm::vec2(0.0f, 1.0f);
    const glm::vec2 right{ahead.y, -ahead.x};
    // Turns each blip into a world x/z offset from the shark. With the shark facing +x, ahead is
    // (1, 0) and right is (0, -1), so a blip at (0, 0.5) on a radar of range 100 lands at (50, 0).
    for (const eng::RadarBlip& b : view.blips)
        out.radar.push_back({radarWord(b.color), (right * b.at.x + ahead * b.at.y) * radar->range});
}

}  // namespace

// The first match wins. The pointer refers into `controls`, so it must not be kept past the next
// perceive into the same object.
const Control* Perception::control(std::string_view suffix) const {
    for (const Control& c : controls)
        if (endsWithPath(c.path, suffix)) return &c;
    return nullptr;
}

void perceive(const eng::World& world, Perception& out) {
    out = Perception{};
    const eng::Device& device = eng::device(world);
    out.screen = {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())};
    readWidgets(world, eng::ScreenMetrics::of(device), out);

    const eng::CameraView view =
        eng::cameraView(eng::viewingCamera(world), {device.screenWidth(), device.screenHeight()});
    for (eng::GameObject* o : world.roots()) {
        if (!o->activeInHierarchy()) continue;
        if (o->tag() == tags::kShark) {
            // Depends on a camera being found, not on the shark being inside the picture.
            out.sharkShown = view.found;
            out.shark = o->position();
            out.sharkForward = o->forward();
            continue;
        }
        if (!view.found) continue;
        std::string kind = kindOf(*o);
        if (kind.empty()) continue;
        bool inFront = false;
        const glm::vec2 px = eng::toScreen(view, out.screen, o->position(), inFront);
        if (!inFront || px.x < 0 || px.y < 0 || px.x > out.screen.x || px.y > out.screen.y) continue;
        if (glm::length(o->position() - view.eye) > kSightUnits) continue;
        Sighting s;
        s.id = o->id().index;
        // Must run before `kind` is moved from on the next line.
        s.radarWord = radarWordOf(kind);
        s.kind = std::move(kind);
        s.position = o->position();
        s.forward = o->forward();
        s.pixel = px;
        // Edge markers only point towards something off screen, so they never mark a sighting.
        for (const ObjectiveMarker& m : out.markers)
            if (!m.atEdge && glm::length(m.pixel - px) <= kMarkerOnObject) s.marked = true;
        out.seen.push_back(std::move(s));
    }
    readRadar(world, out);
}

}  // namespace game::autopilot
