// What a collider is made of, as the physics world and its backend share it: body
// ids, shape kinds and sizes, and poses. Units and axes are those of
// engine/core/transform_math.h.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

using BodyId = uint32_t;
constexpr BodyId kNoBody = 0;

enum class ShapeKind { Sphere, Box, Capsule };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.0f};       // offset of the shape from the body's pose, in the body's frame
    float radius = 0.5f;          // sphere and capsule radius, world units
    glm::vec3 halfExtents{0.5f};  // box half sizes, world units
    float height = 2.0f;          // capsule total height along its local Y, caps included (>= 2 * radius)
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z
    glm::vec3 scale{1.0f};                       // lossy world scale, applied to the shape
};

}  // namespace eng
