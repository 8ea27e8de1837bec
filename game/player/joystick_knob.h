// The on-screen joystick knob that PlayerJoyStick and PlayerJoyStickMouse both steer
// with: where the knob goes for a pointer, how far it may go, which speed band its
// distance from rest falls in, and whether a pixel lies on it.
//
// Screen space: knob positions are screen fractions (x 0..1 from the left, y 0..1
// from the bottom, z carried along); pointers and touches are pixels from the
// bottom-left corner. Each joystick keeps its own speeds for the bands.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"

namespace game {

// Knob height (screen fraction, absolute, not from rest) below which the shark
// counts as backing up.
inline constexpr double kKnobBackwardHeight = 0.11;
// Distance bands of the knob from rest (screen fractions).
inline constexpr double kKnobSlowBelow = 0.04;
inline constexpr double kKnobFastAbove = 0.07;

enum class SpeedBand {
    Slow,  // closer than kKnobSlowBelow, or backing up
    Near,  // kKnobSlowBelow up to and including kKnobFastAbove
    Far,   // beyond kKnobFastAbove
};

// The band for a knob `distance` from rest (screen fractions). The single-precision
// distance is widened and compared against the double-precision bounds, so 0.04f
// (0.0399999991) is still Slow and 0.07f (0.0700000003) is already Far.
SpeedBand speedBand(float distance, bool movingBackward);

// Index into the swim clip list that a band plays: Slow 2, Near 0, Far 1.
int32_t swimClipIndex(SpeedBand band);

struct KnobPlacement {
    glm::vec3 position{0.0f};  // where the knob goes, screen fractions
    glm::vec3 joyDelta{0.0f};  // (-(position y - rest y), 0, position x - rest x)
    float distance = 0.0f;     // |position - rest|, screen fractions
    bool movingBackward = false;
    SpeedBand band = SpeedBand::Slow;
};

// Places the knob for a pointer at `pointer` (pixels) on a screen of the given size
// (pixels, expected non-zero): the pointer as screen fractions, its offset from `rest`
// clamped to `maxJoyDelta` (screen fractions). `previousKnobHeight` is the knob's
// height (screen fraction) before this placement; below kKnobBackwardHeight the
// placement counts as backing up.
KnobPlacement placeKnob(glm::vec2 pointer, int32_t screenWidth, int32_t screenHeight, glm::vec3 rest,
                        float maxJoyDelta, float previousKnobHeight);

// True when `pointerX` (pixels) lies left of the quarter line, screenWidth / 4 in whole
// pixels: the only part of the screen that steers.
bool leftOfQuarterLine(float pointerX, int32_t screenWidth);

// Least reach of the knob's grab area from its centre, in pixels: enough for a mouse
// or a finger on the smallest window.
inline constexpr float kKnobMinGrabRadius = 24.0f;

// True when `pixel` lies on the knob: inside its eng::ScreenImage's rectangle, or
// within half that rectangle's longer side (at least kKnobMinGrabRadius) of its centre,
// so a knob that a narrow or small screen squeezes is still easy to grab. At the 800 x
// 480 design size the circle lies inside the square knob and the rectangle decides.
// False when `knob` is null or has no image.
bool onKnob(const eng::GameObject* knob, glm::vec2 pixel, int32_t screenWidth, int32_t screenHeight);

// Moves the knob back to `rest` (screen fractions); nothing when `knob` is null.
void returnKnobToRest(eng::GameObject* knob, glm::vec3 rest);

}  // namespace game
