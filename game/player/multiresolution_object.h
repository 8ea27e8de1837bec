// Fits the pixel rectangle of a screen-space image, laid out for an 800 x 480 screen,
// to the real screen size once, at start.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/widgets/widgets.h"

namespace game {

class MultiresolutionObject : public eng::Behaviour {
public:
    // The image on this object; found at start (a scene value is overwritten). When
    // the object carries no ScreenImage nothing is rescaled.
    eng::CompRef<eng::ScreenImage> texture;

    // Rescales x and width with Utils::getX, y and height with Utils::getY.
    void start() override;
};

// Registers MultiresolutionObject's fields and operations by their own names.
void describeClass(eng::ClassBuilder<MultiresolutionObject>& b);

}  // namespace game
