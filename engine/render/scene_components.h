// Components that the game switches and reads but that only a renderer draws:
// shapes with a colour, and the path follower; with the camera
// (engine/core/camera.h) and the screen radar (engine/widgets/radar_display.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/value_types.h"
#include "engine/widgets/radar_display.h"

namespace eng {

struct Model;

// A Renderer's shape name and the model it names, looked up the first time it is
// drawn after each change of the name, so that a frame does no string work per object.
class ModelShape {
public:
    ModelShape(std::string name = "box") : name_(std::move(name)) {}
    ModelShape(const ModelShape&) = default;
    ModelShape& operator=(const ModelShape&) = default;
    ModelShape& operator=(std::string name) {
        name_ = std::move(name);
        model_ = nullptr;
        return *this;
    }
    ModelShape& operator=(const char* name) { return *this = std::string(name); }

    const std::string& name() const { return name_; }
    operator const std::string&() const { return name_; }
    bool operator==(std::string_view name) const { return name_ == name; }
    // The model of the name (engine/render/model.h): the box for a name no model has.
    const Model& model() const;

private:
    std::string name_;
    mutable const Model* model_ = nullptr;
};

class Renderer : public Component {
public:
    ModelShape shape;  // "box", "sphere", "capsule" or a model name
    Color color;       // alpha 0 is invisible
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
