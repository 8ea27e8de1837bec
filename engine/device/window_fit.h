// The size of a window that must fit on the display: the size wanted, shrunk with its
// shape kept until it and the frame the desktop puts around it (title bar, borders)
// fit in the display's usable area (the screen less its panels and docks).
#pragma once

#include <glm/vec2.hpp>

namespace eng {

struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;  // pixels the desktop adds around the window
};

// Never larger than `wanted`, never smaller than 1 x 1; `usable` of no size keeps `wanted`.
glm::ivec2 fitWindow(glm::ivec2 wanted, glm::ivec2 usable, WindowFrame frame);

}  // namespace eng
