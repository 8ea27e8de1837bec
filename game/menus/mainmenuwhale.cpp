/*
 * Sets the playback speed of the Shark's "Swim" clip once at start and does not start the clip
 * itself; without a Shark or its Animation it logs once and returns.
 */
#include "game/menus/mainmenuwhale.h"

#include "engine/animation/animation.h"
#include "engine/core/class_builder.h"
#include "engine/core/world.h"

namespace game {

void mainmenuwhale::start() {
    auto* anim = Shark ? Shark->getComponent<eng::Animation>() : nullptr;
    if (!anim) {
        world().log().warnOnce("mainmenuwhale|shark",
                               "mainmenuwhale has no Shark with an Animation; it keeps still");
        return;
    }
    anim->setSpeed("Swim", kSwimSpeed);
}

void describeClass(eng::ClassBuilder<mainmenuwhale>& b) { TB_FIELDS(b, Shark); }

}  // namespace game
