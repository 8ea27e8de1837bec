// A picture in memory, and a small canvas that paints anti-aliased shapes into one.
// Pictures are made in code (engine/widgets/picture_library.h); nothing is loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/value_types.h"

namespace eng {

// RGBA, 8 bits a channel, straight (not premultiplied) alpha, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Fraction of pixels with some alpha; 0 for an empty picture.
    float coverage() const;
};

// Paints over a picture. Shape coordinates are in a unit square: (0, 0) top-left,
// (1, 1) bottom-right, whatever the picture's size. Edges are smoothed over one pixel.
class Canvas {
public:
    explicit Canvas(Picture& picture) : p_(picture) {}

    // Paints `color` where the signed distance `sdf` (unit-square units, negative
    // inside) is below 0, blended over what is there.
    void fill(const std::function<float(glm::vec2)>& sdf, Color color);
    // Vertical gradient from `top` to `bottom` wherever `sdf` is inside.
    void gradient(const std::function<float(glm::vec2)>& sdf, Color top, Color bottom);

private:
    void paint(const std::function<float(glm::vec2)>& sdf, const std::function<Color(glm::vec2)>& colorAt);
    void blend(int x, int y, Color c, float cover);
    Picture& p_;
};

// Signed distances (negative inside), unit-square units.
namespace shape {
float circle(glm::vec2 p, glm::vec2 centre, float radius);
float ring(glm::vec2 p, glm::vec2 centre, float radius, float thickness);
float box(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float cornerRadius);
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float thickness);
// A convex or concave polygon given by its corners in order.
float polygon(glm::vec2 p, const std::vector<glm::vec2>& corners);
// An arc of a ring from `fromDeg` to `toDeg` (0 = right, counter-clockwise on screen).
float arc(glm::vec2 p, glm::vec2 centre, float radius, float thickness, float fromDeg, float toDeg);
}  // namespace shape

}  // namespace eng
