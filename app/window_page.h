// What the browser page around the web build tells the running game: the safe area's
// insets (the canvas pixels a notch or rounded corner covers, read from the page's
// env(safe-area-inset-*)) and that the page covered the game (the "turn your device"
// notice), which pauses a level being played as a lost focus does. The page calls the
// exported functions below; natively nothing calls them, so the insets stay 0.
#pragma once

#include <cstdint>

#include "engine/device/device.h"

namespace app {

struct PageInsets {
    eng::Device::Insets insets;
    uint32_t version = 0;  // changes with every set, so a frame applies them once
};
const PageInsets& pageInsets();

// True once after each time the page covered the game.
bool takePageCoveredRequest();

}  // namespace app

extern "C" {
// Pixels of the canvas along each edge; negative and non-finite values count as 0.
void tidebite_set_safe_insets(float left, float bottom, float right, float top);
void tidebite_page_covered();
}
