// On-screen widgets: text, image, button, slider and the screen-space image.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/value_types.h"

namespace eng {

class Text : public Component {
public:
    std::string text;
};

class Image : public Component {
public:
    std::string sprite;  // picture name; empty for a plain colour
    Color color;
};

// A control that calls bound operations. onClick honours `interactable`; onPress and
// onRelease (pointer down and up on the control) fire whenever the control is on an
// active object.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> onClick;
    std::vector<Binding> onPress;
    std::vector<Binding> onRelease;

    // Each returns false (and calls nothing) when the control cannot be used now.
    bool click();
    bool press();
    // Pointer up: onRelease, then onClick.
    bool release();

private:
    bool fire(const std::vector<Binding>& bindings);
};

class Slider : public Component {
public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Clamped to [minValue, maxValue].
    void setValue(float v);
};

// An image placed on the screen at its object's position read as screen fractions
// (x, y from the bottom-left), with a pixel rectangle around that point.
class ScreenImage : public Component {
public:
    std::string texture;
    Rect pixelInset;  // pixels, relative to the anchor point
    Color color;

    // The rectangle in screen pixels for a screen of the given size.
    Rect screenRect(int screenWidth, int screenHeight) const;
    // True when `pixel` lies inside screenRect (edges included).
    bool hitTest(glm::vec2 pixel, int screenWidth, int screenHeight) const;
};

}  // namespace eng
