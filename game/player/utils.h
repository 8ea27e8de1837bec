// Screen scaling from the design resolution of 800 x 480 pixels to the real screen.
#pragma once

#include <cstdint>

namespace game {

class Utils {
public:
    // A horizontal pixel length or position laid out for an 800-pixel-wide screen,
    // scaled to a screen `screenWidth` pixels wide: ((valX / 800) * 100) / 100 * width,
    // in float arithmetic and in that order (the middle value is a percentage).
    static float getX(float valX, int32_t screenWidth);
    // The same for heights, from a 480-pixel-high design screen.
    static float getY(float valY, int32_t screenHeight);

    static constexpr float kDesignWidth = 800.0f;   // pixels
    static constexpr float kDesignHeight = 480.0f;  // pixels
};

}  // namespace game
