// Small value types used by component fields.
#pragma once

#include <string>

namespace eng {

// Linear RGBA, each 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

// A pixel rectangle: x, y of the lower-left corner, width, height.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool operator==(const Rect&) const = default;
};

// A sound clip by name, with its length in seconds (0 for no clip).
struct AudioClipRef {
    std::string name;  // empty: no clip
    float length = 0.0f;
    bool empty() const { return name.empty(); }
};

}  // namespace eng
