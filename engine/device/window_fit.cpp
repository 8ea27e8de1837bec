/*
 * Scales a wanted window size by one factor for both axes, capped at 1, so that it fits the room
 * left inside the desktop's frame.
 */
#include "engine/device/window_fit.h"

#include <algorithm>
#include <cmath>

namespace eng {

glm::ivec2 fitWindow(glm::ivec2 wanted, glm::ivec2 usable, WindowFrame frame) {
    if (wanted.x <= 0 || wanted.y <= 0 || usable.x <= 0 || usable.y <= 0) return wanted;
    const int roomX = std::max(1, usable.x - frame.left - frame.right);
    const int roomY = std::max(1, usable.y - frame.top - frame.bottom);
    const double scale =
        std::min({1.0, static_cast<double>(roomX) / wanted.x, static_cast<double>(roomY) / wanted.y});
    if (scale >= 1.0) return wanted;
    // Rounding down keeps each side within its room: 1600 x 900 with room for 800 x 600 scales by
    // 0.5 to 800 x 450.
    return {std::max(1, static_cast<int>(std::floor(wanted.x * scale))),
            std::max(1, static_cast<int>(std::floor(wanted.y * scale)))};
}

}  // namespace eng
