// Components that the game switches and reads but that only a renderer draws:
// shapes with a colour, cameras, the screen radar; and the path follower.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/value_types.h"

namespace eng {

class Renderer : public Component {
public:
    std::string shape = "box";  // "box", "sphere", "capsule" or a model name
    Color color;                // alpha 0 is invisible
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // degrees, vertical
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    int depth = 0;  // higher draws later
};

// Shows objects near its object on a screen radar; the game only switches it.
class RadarDisplay : public Component {
public:
    float range = 100.0f;  // world units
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
