// Spatial conventions of the whole game, in one place.
//
// - World units are metres-ish game units. Y is up.
// - Left-handed axes: +X right, +Y up, +Z forward. Seen from above (looking down -Y),
//   a positive turn about Y swings +Z (forward) towards +X (right): a turn to the right.
// - Euler angles are in degrees, stored as (x, y, z) = (pitch, yaw, roll). A rotation
//   built from them applies roll about Z first, then pitch about X, then yaw about Y,
//   all about the fixed parent axes: q = yaw(y) * pitch(x) * roll(z). A positive
//   pitch tips the forward axis downwards; a positive roll lifts the right axis.
// - Angles read back from a rotation are each in [0, 360).
// - Screen space: pixels from the bottom-left corner, x right, y up. Screen fractions
//   run from 0 to 1 over the same axes.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

// Rotation from Euler angles in degrees, order as documented above.
glm::quat eulerToQuat(glm::vec3 eulerDegrees);

// Euler angles in degrees, each in [0, 360), of a unit rotation. At pitch +/-90 the
// roll is reported as 0 and the whole turn about Y as yaw.
glm::vec3 quatToEuler(glm::quat rotation);

// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};

}  // namespace eng
