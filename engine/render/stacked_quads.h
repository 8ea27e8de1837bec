// Quads of a 2D layer drawn again on the very spot of an earlier one (a screen that
// shows the same control from several groups at one place). Drawing the copies one
// after the other only compounds their coverage, so a renderer can draw one quad with
// the compounded coverage instead (see WidgetOverlay's picture shader), which a
// software rasteriser pays for once per pixel instead of once per copy.
#pragma once

#include <cstddef>

namespace eng {

// Where a quad lies on the screen, x0 < x1 and y0 < y1, in any one unit.
struct QuadBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Sharing pixels: quads that only touch along an edge do not.
    bool overlaps(const QuadBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The earlier quad that a new one at `box` may join: of the last `lookBack` of the
// `count` quads drawn so far (0 .. count-1 in drawing order, each at `boxOf(i)`), the
// latest for which `same(i)` holds (it shows what the new one shows, in the same place),
// provided no quad drawn after it overlaps `box`. Then drawing the two together gives
// what drawing them in their order would. -1 when there is none.
template <class BoxOf, class Same>
int stackTarget(size_t count, const QuadBox& box, BoxOf boxOf, Same same, size_t lookBack) {
    for (size_t seen = 0; seen < count && seen < lookBack; ++seen) {
        const size_t i = count - 1 - seen;
        if (same(i)) return static_cast<int>(i);
        if (boxOf(i).overlaps(box)) return -1;
    }
    return -1;
}

}  // namespace eng
