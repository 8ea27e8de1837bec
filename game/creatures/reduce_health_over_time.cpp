/*
 * Fills the bar at start, then on each tick applies the endless-level loss before testing for
 * empty, so a loss that reaches the limit fails the level in that same tick.
 */
#include "game/creatures/reduce_health_over_time.h"

#include "engine/core/class_builder.h"

#include "engine/core/world.h"
#include "game/core/levels.h"
#include "game/creatures/creature_support.h"
#include "game/creatures/health_bar.h"

namespace game {

void ReduceHealthOverTime::start() {
    if (eng::Slider* bar = healthSlider.get())
        health::set(*bar, health::kFull);
    else
        world().log().warnOnce(
            "ReduceHealthOverTime|healthSlider",
            "ReduceHealthOverTime: healthSlider refers to no Slider; the bar has no rules");
}

void ReduceHealthOverTime::update() {
    eng::Slider* bar = healthSlider.get();
    if (!bar) return;
    eng::World& w = world();
    // Scaled by the frame time: with no other change, a full bar needs 190 s to fall from 100 to
    // 5.
    if (levels::isEndless(w.loadedSceneName())) health::add(*bar, w.time().deltaTime() * -rateOfReduction);
    if (bar->value <= health::kEmptyAtOrBelow) {
        health::requestLevelFail(w);
        creatures::setActive(levelFailed, true);
    }
}

void describeClass(eng::ClassBuilder<ReduceHealthOverTime>& b) { TB_FIELDS(b, healthSlider, levelFailed); }

}  // namespace game
