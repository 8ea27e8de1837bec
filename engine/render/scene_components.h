// Components that the game switches and reads but that only a renderer draws:
// shapes with a colour, and the path follower; with the camera
// (engine/core/camera.h) and the screen radar (engine/widgets/radar_display.h).
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/value_types.h"
#include "engine/widgets/radar_display.h"

namespace eng {

class Renderer : public Component {
public:
    std::string shape = "box";  // "box", "sphere", "capsule" or a model name
    Color color;                // alpha 0 is invisible
};

// Moves its object along authored world points at a steady speed while enabled.
class PathFollower : public Component {
public:
    std::vector<glm::vec3> points;  // world positions
    float speed = 1.0f;             // world units per second of game time
    bool loop = true;               // back to the first point after the last; else stop there
    bool faceAlong = true;          // turn to face the direction of travel

    int nextPoint() const { return next_; }

protected:
    bool wantsEngineTick() const override { return true; }
    void engineTick(float gameDt, float realDt) override;

private:
    int next_ = 0;
};

}  // namespace eng
