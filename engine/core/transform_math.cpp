#include "engine/core/transform_math.h"
#include "engine/core/steady_math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {

// glm::angleAxis with a sine and cosine that are the same in every build.
glm::quat angleAxis(float angle, glm::vec3 axis) {
    const float half = angle * 0.5f;
    return glm::quat(steadyCos(half), axis * steadySin(half));
}

}  // namespace

glm::quat eulerToQuat(glm::vec3 e) {
    const glm::vec3 r = glm::radians(e);
    const glm::quat yaw = angleAxis(r.y, kWorldUp);
    const glm::quat pitch = angleAxis(r.x, kWorldRight);
    const glm::quat roll = angleAxis(r.z, kWorldForward);
    return glm::normalize(yaw * pitch * roll);
}

float wrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    // fmod of a tiny negative number can round to exactly 360 after the addition
    return d >= 360.0f ? 0.0f : d;
}

glm::vec3 quatToEuler(glm::quat q) {
    // m = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return static_cast<double>(m[col][row]); };
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    const double sx = std::clamp(-at(1, 2), -1.0, 1.0);
    double x = std::asin(sx);
    double y = 0.0;
    double z = 0.0;
    // Near pitch +/-90 the cosine of the pitch vanishes, and with it both arguments of these atan2
    // calls, so yaw comes from other elements and roll stays 0.
    if (std::abs(sx) < 0.9999995) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    constexpr double kDeg = 180.0 / 3.14159265358979323846;
    return {wrapDegrees(static_cast<float>(x * kDeg)), wrapDegrees(static_cast<float>(y * kDeg)),
            wrapDegrees(static_cast<float>(z * kDeg))};
}

}  // namespace eng
