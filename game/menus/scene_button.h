// A menu button's helper that loads one scene by name. Bound from a button's onClick
// ("SceneButton.load"); stands in until the real menu screens exist.
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace game {

class SceneButton : public eng::Behaviour {
public:
    std::string sceneName;  // the scene to load; empty loads nothing (and warns)

    // Asks for sceneName at the end of this frame.
    void load();
};

// Registers SceneButton's fields and operations by their own names.
void describeClass(eng::ClassBuilder<SceneButton>& b);

}  // namespace game
