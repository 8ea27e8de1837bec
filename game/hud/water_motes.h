// Specks in the water, drawn by the 2D layer over the view, so that swimming reads as
// motion: the shark's top speed is slow and the seabed lies far below, but specks a
// few metres from the camera stream past it. Each speck is fixed in the world; they
// fill a box that travels with the view, and a speck the box leaves behind comes back
// at its far face (where it is faded out, so it never pops).
#pragma once

#include <glm/vec3.hpp>

namespace game::hud {

inline constexpr int kMotes = 48;
inline constexpr float kMoteBox = 10.0f;  // side of the box, world units

// Where speck `i` (0 <= i < kMotes) is in the box centred on `centre`: its fixed place
// in the world, moved by whole box sides so that it lies inside the box.
glm::vec3 motePosition(int i, glm::vec3 centre);

// How much a speck at `at` shows: 1 near the box's centre, falling to 0 at its faces.
float moteFade(glm::vec3 at, glm::vec3 centre);

}  // namespace game::hud
