// What the level grid's buttons answer a tap with, besides choosing a level: a locked
// button shakes and sounds, so a tap on it is never met with nothing; the chosen level's
// button is marked, so the player sees which level the play button will start.
//
// On the grid object, whose children "Level 1" ... "Level 10" are the buttons; each
// button's pointer down calls tapped with its number (a locked button is not
// interactable, but it is still pressed).
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/core/registry.h"
#include "engine/core/sequence.h"

namespace game {

class LevelGridFeedback : public eng::Behaviour {
public:
    static constexpr float kShakeStepSeconds = 0.05f;

    eng::ObjectRef lockedSound;  // an object with the AudioSource a locked tap plays; may be empty
    int32_t selected = 0;        // the marked level, 0 for none

    // --- public operations (the level buttons' pointer down) ---
    void tapped(int32_t level);

    // --- timed sequences ---
    eng::Sequence shake(int32_t level);

private:
    bool shaking_ = false;
};

void describeClass(eng::ClassBuilder<LevelGridFeedback>& b);

}  // namespace game
