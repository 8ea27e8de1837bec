// Cameras: where the world is seen from (the renderer draws the active camera with
// the lowest depth) and heard from (spatial audio listens from the same camera).
#pragma once

#include "engine/core/component.h"

namespace eng {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // degrees, vertical
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    int depth = 0;  // higher draws later
};

}  // namespace eng
