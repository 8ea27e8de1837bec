// The screen radar's component: the screen layout places the radar of a live one,
// and the overlay draws it.
#pragma once

#include "engine/core/component.h"

namespace eng {

// Shows objects near its object on a screen radar; the game only switches it.
class RadarDisplay : public Component {
public:
    float range = 100.0f;  // world units
};

}  // namespace eng
