// Finite checks for the engine's values. Transforms, input positions and collider
// sizes refuse values that are not finite (NaN, infinity), so one bad number from a
// file, a script or a division never spreads through the world or reaches a backend.
#pragma once

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

inline bool isFinite(float v) { return std::isfinite(v); }
inline bool isFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool isFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool isFinite(glm::quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace eng
