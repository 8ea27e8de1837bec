/*
 * Turns a pointer in pixels into a knob position, a steering vector and a speed band, and decides
 * whether a pixel grabs the knob. placeKnob clamps the pointer's offset from rest, then hands the
 * resulting distance to speedBand. No state is kept here, so the caller supplies the knob's
 * previous height and applies the placement itself.
 */
#include "game/player/joystick_knob.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/widgets/widgets.h"

namespace game {

SpeedBand speedBand(float distance, bool movingBackward) {
    const double d = static_cast<double>(distance);
    // Backing up wins over distance: a knob 0.06 from rest is Near, but Slow while movingBackward
    // is set.
    if (d < kKnobSlowBelow || movingBackward) return SpeedBand::Slow;
    if (d <= kKnobFastAbove) return SpeedBand::Near;
    return SpeedBand::Far;
}

int32_t swimClipIndex(SpeedBand band) {
    switch (band) {
        case SpeedBand::Slow:
            return 2;
        case SpeedBand::Near:
            return 0;
        case SpeedBand::Far:
            return 1;
    }
    return 2;
}

KnobPlacement placeKnob(glm::vec2 pointer, int32_t screenWidth, int32_t screenHeight, glm::vec3 rest,
                        float maxJoyDelta, float previousKnobHeight) {
    const float fx = pointer.x / static_cast<float>(screenWidth);
    const float fy = pointer.y / static_cast<float>(screenHeight);
    glm::vec3 offset{fx - rest.x, fy - rest.y, 0.0f};
    // Only an offset longer than the reach is normalised, so a pointer exactly at rest causes no
    // division by zero. With a reach of 0.05, an offset of (0.3, 0.4) becomes (0.03, 0.04).
    if (glm::length(offset) > maxJoyDelta) offset = glm::normalize(offset) * maxJoyDelta;

    KnobPlacement placement;
    placement.position = offset + rest;
    placement.joyDelta = {-(placement.position.y - rest.y), 0.0f, placement.position.x - rest.x};
    placement.distance = eng::distance(placement.position, rest);
    placement.movingBackward = static_cast<double>(previousKnobHeight) < kKnobBackwardHeight;
    placement.band = speedBand(placement.distance, placement.movingBackward);
    return placement;
}

bool leftOfQuarterLine(float pointerX, int32_t screenWidth) {
    const int32_t quarterLine = screenWidth / 4;
    return pointerX < static_cast<float>(quarterLine);
}

bool onKnob(const eng::GameObject* knob, glm::vec2 pixel, int32_t screenWidth, int32_t screenHeight) {
    auto* image = knob ? knob->getComponent<eng::ScreenImage>() : nullptr;
    if (!image) return false;
    if (image->hitTest(pixel, screenWidth, screenHeight)) return true;
    const eng::Rect r = image->screenRect(screenWidth, screenHeight);
    // A 100 x 60 rectangle gives a reach of 50, 20 pixels past its top and bottom; a 30 x 20 one
    // gets the minimum of 24.
    const float reach = std::max(0.5f * std::max(r.width, r.height), kKnobMinGrabRadius);
    const glm::vec2 centre{r.x + 0.5f * r.width, r.y + 0.5f * r.height};
    return glm::distance(pixel, centre) <= reach;
}

void returnKnobToRest(eng::GameObject* knob, glm::vec3 rest) {
    if (knob) knob->setPosition(rest);
}

}  // namespace game
