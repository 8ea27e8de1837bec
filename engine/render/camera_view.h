// The camera a frame is seen from and where a world point falls on the screen, without
// any GL: the same choice and matrices the 3D view uses (engine/render/scene_view.h),
// for what the 2D layer puts over it (markers on creatures, effects at the shark).
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object_ref.h"

namespace eng {

class Camera;
class World;

struct CameraView {
    bool found = false;  // an active, enabled Camera was found
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
};

// The enabled Camera on an active object with the lowest depth (the first in creation
// order among equals); null when there is none. The second form chooses among
// `cameras` (in creation order) without walking the world, so it allocates nothing.
const Camera* viewingCamera(const World& world);
const Camera* viewingCamera(const std::vector<CompRef<Camera>>& cameras);

// The projection of `camera` for a drawable of `size` pixels.
glm::mat4 cameraProjection(const Camera& camera, glm::ivec2 size);

// The matrices of `camera` (none when null) at its pose now, for a screen of `size` pixels.
CameraView cameraView(const Camera* camera, glm::ivec2 size);

// Where `point` falls, in pixels from the bottom-left corner. `inFront` tells whether
// it lies ahead of the camera; behind it, the pixel is mirrored so that it still
// points the way to turn.
glm::vec2 toScreen(const CameraView& view, glm::vec2 size, glm::vec3 point, bool& inFront);

}  // namespace eng
