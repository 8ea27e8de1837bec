// The loading animation of the menu screens: the loading screen object is switched
// on, then for each pass its children (one picture each) are switched on one by
// one, 0.5 s of game time apart, earlier pictures staying on; after each pass every
// child goes off again. Finally the loading screen goes off. With 0 passes it is
// switched on and off within the same frame. An empty screen reference shows nothing
// but still waits out the passes it has children for (none).
#pragma once

#include <cstdint>

#include "engine/core/object_ref.h"
#include "engine/core/sequence.h"

namespace game {

inline constexpr float kLoadingPictureSeconds = 0.5f;  // game time between two pictures

// `passes` and `pictures` (children to show per pass) are the caller's fields as
// read at wake-up; children beyond the screen's own count are skipped.
eng::Sequence playLoadingPictures(eng::ObjectRef screen, int32_t passes, int32_t pictures);

}  // namespace game
