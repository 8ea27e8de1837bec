// Where the play screen marks the creatures that count toward the level's kill tally,
// so that prey hidden under the shark or behind the camera can be found: a marker over
// each one in view, pinned to the screen's edge (pointing the way) when it is not, and
// saying whether it swims well above or below the shark.
//
// What counts comes from the level's row (game/core/levels.h): tube and jet-ski riders
// and rival sharks everywhere, scuba divers, hunters and dolphins where the row says so.
// Only active root objects are marked (a capture hides its victim, and a marker goes with it).
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object_ref.h"
#include "game/core/levels.h"

namespace eng {
class GameObject;
class World;
struct CameraView;
}  // namespace eng

namespace game::hud {

// True when a capture or kill of a creature tagged `tag` adds to the tally in `level`.
bool countsToward(std::string_view tag, const levels::Level& level);

enum class Depth : unsigned char { Level, Above, Below };
enum class Edge : unsigned char { None, Left, Right, Top, Bottom };

struct VictimMarker {
    const eng::GameObject* victim = nullptr;
    glm::vec2 at{0.0f};  // pixels from the bottom-left corner, inside the screen
    Depth depth = Depth::Level;
    Edge edge = Edge::None;  // the edge it is pinned to when out of view
    bool close = false;      // the jaws are about to touch it: swimming on eats it
    int metres = 0;          // how far the jaws still have to swim to touch it, whole units
};

// Where the shark eats: a capture happens when the volume of its jaws touches the
// victim's own volume, so what a marker says comes from the two.
struct Jaws {
    const eng::GameObject* at = nullptr;  // the object of the jaws' volume (none: no reach shown)
    float radius = 0.0f;
};

// Heights further than this above or below the shark get an arrow up or down, and so
// do smaller ones that alone keep the jaws from touching the victim (more than
// kDepthShareOfReach of the distance at which the two volumes touch).
inline constexpr float kDepthArrowUnits = 4.0f;
inline constexpr float kDepthShareOfReach = 0.7f;
// A marker is close while the gap between the two volumes is under this.
inline constexpr float kCloseUnits = 2.5f;

// The distance at which `jaws` touch `victim`: their radii added (the victim's own
// trigger volume; 0 for one without a collider).
float touchDistance(const Jaws& jaws, const eng::GameObject& victim);
// Whether any of `victims` still active is within `slack` units of the jaws' touch.
bool anyWithin(const Jaws& jaws, const std::vector<eng::ObjectRef>& victims, float slack);

// The root objects of `world` that count in `level`, active or not, in creation order
// (what placeVictimMarkers() looks at, found once when a level starts).
std::vector<eng::ObjectRef> countingVictims(const eng::World& world, const levels::Level& level);

// Fills `out` (its storage reused, nothing allocated once it has room) with a marker for
// each of `victims` still active, seen by `view` on a screen of `size` pixels, its
// height compared with `shark`'s and its distance with the reach of `jaws` (without
// jaws, `metres` is the distance from the shark); markers
// out of view are kept `margin` pixels inside the edge. Empty without a camera.
void placeVictimMarkers(const eng::GameObject& shark, const Jaws& jaws,
                        const std::vector<eng::ObjectRef>& victims, const eng::CameraView& view,
                        glm::vec2 size, float margin, std::vector<VictimMarker>& out);

// Where the radar shows a creature at `at` around `centre` (the shark) for a radar of
// `range` world units, as its display puts the blip: in the radar's disc, 1 its radius,
// +y the way the shark heads, +x to its right. False when it lies beyond the range.
bool radarSpot(const eng::GameObject& centre, glm::vec3 at, float range, glm::vec2& spot);

}  // namespace game::hud
