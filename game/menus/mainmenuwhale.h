// The shark swimming behind the main menu: plays its "Swim" clip at about a third
// of the authored speed.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"

namespace game {

class mainmenuwhale : public eng::Behaviour {
public:
    static constexpr float kSwimSpeed = 0.35f;  // playback speed of "Swim"

    eng::ObjectRef Shark;  // carries the Animation with the clip "Swim"; may be empty

    void start() override;
};

void describeClass(eng::ClassBuilder<mainmenuwhale>& b);

}  // namespace game
