// On-screen widgets: text, image, button, slider and the screen-space image.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/value_types.h"
#include "engine/widgets/binding.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

// UTF-8 text, drawn in one line per "\n", vertically centred in its placement.
class Text : public Component {
public:
    std::string text;
    float fontSize = 24.0f;  // reference pixels (see ScreenPlacement); a readable minimum applies
    Color color;
    TextAlign align = TextAlign::Center;
};

class Image : public Component {
public:
    std::string sprite;  // picture name; empty for a plain colour
    Color color;
    // False: while `sprite` is empty nothing is drawn and no touch is caught (a slot
    // that waits for its picture shows what lies beneath it).
    bool showEmpty = true;

    // True when the image puts something on the screen.
    bool drawn() const { return showEmpty || !sprite.empty(); }
};

// A control that calls bound operations. onClick honours `interactable`; onPress and
// onRelease (pointer down and up on the control) fire whenever the control is on an
// active object.
class Button : public Component {
public:
    bool interactable = true;
    // The back key clicks it while it is usable, and goes no further that frame (the
    // close button of something that covers the screen, as a phone's back key closes it).
    bool backKey = false;
    std::vector<Binding> onClick;
    std::vector<Binding> onPress;
    std::vector<Binding> onRelease;

    // Each returns false (and calls nothing) when the control cannot be used now.
    bool click();
    bool press();
    // Pointer up: onRelease, then onClick.
    bool release();
    // Pointer up away from the control: onRelease only.
    bool cancel();
    // Between a press and its release or cancel: drawn pressed.
    bool isHeld() const { return held_; }

protected:
    // The world's pointer is made with its first control.
    void onAttached() override;

private:
    bool fire(const std::vector<Binding>& bindings);
    bool held_ = false;
};

class Slider : public Component {
public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Color fillColor{0.25f, 0.8f, 0.35f, 1.0f};  // the filled part; an Image on the object is the track
    // value as a fraction 0..1 of the range (0 for an empty range).
    float fraction() const;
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
