// The health bar's own rules, placed once in a level scene: full at start, a steady
// loss in an endless level (Survival, game/core/levels.h), and the empty check (5 or less) that fails the
// level on every frame tick for as long as the bar stays empty.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/widgets/widgets.h"

namespace game {

class ReduceHealthOverTime : public eng::Behaviour {
public:
    static constexpr float rateOfReduction = 0.5f;  // health lost per second of game time in "Survival"

    eng::CompRef<eng::Slider> healthSlider;  // the health bar; may be empty (then nothing happens)
    eng::ObjectRef levelFailed;              // shown while the bar is empty; may be empty

    void start() override;
    void update() override;
};

void describeClass(eng::ClassBuilder<ReduceHealthOverTime>& b);

}  // namespace game
