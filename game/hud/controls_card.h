// The controls of the first level, in one card under its objective: how this player
// steers, bites, rises, dives and jumps, for the way they point (touch, or the mouse
// and keys). Made of icons and words, as a child of the objective dialog, so it shows
// and goes with the dialog.
#pragma once

#include "engine/device/input.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game::hud {

// What one slot of the card shows: up to two pictures side by side (a key cap's letter
// on it), and what it does.
struct ControlSlot {
    const char* picture;
    const char* key;  // the letter on a "key" picture, else empty
    const char* second;
    const char* secondKey;
    const char* does;
};

// The card's slots for `pointer` (four of them).
const ControlSlot* controlSlots(eng::Pointer pointer, int& count);

// Adds the card to `dialog` (the objective dialog, whose first child is its panel).
void addControlsCard(eng::World& world, eng::GameObject& dialog, eng::Pointer pointer);

}  // namespace game::hud
