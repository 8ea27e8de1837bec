/*
 * Keeps writes to the health slider within 0 to 100 and turns a hit on an empty bar into a request
 * for the level failed dialog.
 */
#include "game/creatures/health_bar.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/widgets/widgets.h"
#include "game/play/gameplay_script.h"

namespace game::health {

void set(eng::Slider& bar, float value) { bar.setValue(std::clamp(value, 0.0f, kFull)); }

// The excess is lost at either end: 95 + 10 stores 100, and a later -10 gives 90.
void add(eng::Slider& bar, float change) { set(bar, bar.value + change); }

void requestLevelFail(eng::World& world) {
    eng::GameObject* holder = world.find("Gameplay Script");
    GamePlay_Script* controller = holder ? holder->getComponent<GamePlay_Script>() : nullptr;
    if (!controller) {
        world.log().warnOnce(
            "health|Gameplay Script",
            "no active \"Gameplay Script\" with a GamePlay_Script; a level fail was not shown");
        return;
    }
    controller->level_fail_dailoug();
}

void hit(eng::World& world, eng::Slider* bar, float change, std::string_view who) {
    if (!bar) {
        world.log().warnOnce(std::string(who) + "|healthbar",
                             std::string(who) + ": no health bar slider is set; its hits change nothing");
        return;
    }
    // The test uses the value before the hit, so the emptying hit itself asks for nothing: 5 with
    // -10 becomes 0, and the next hit requests the dialog.
    if (bar->value > 0.0f) {
        if (change != 0.0f) add(*bar, change);
    } else {
        requestLevelFail(world);
    }
}

}  // namespace game::health
