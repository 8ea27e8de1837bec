// The jump zone: a trigger volume that shows the jump button only while the player
// shark (an object whose hierarchy root is tagged "Shark") is inside it.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class JumpButtonEnableScript : public eng::Behaviour {
public:
    eng::ObjectRef jumpButton;  // the on-screen jump button; may be empty (then nothing is shown or hidden)
    bool isShark = false;       // a collider of the player shark entered and has not left yet

    // Every tick: the jump button's activity is set to isShark.
    void update() override;
    // Any collider under the "Shark" root sets isShark on entering and clears it on
    // leaving, so leaving with one collider clears it even if another is still inside.
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};

// Registers JumpButtonEnableScript's fields and operations by their own names.
void describeClass(eng::ClassBuilder<JumpButtonEnableScript>& b);

}  // namespace game
