#include "engine/render/motion_rules.h"
#include "game/content/content.h"

namespace game::content {

void registerMotionRules(eng::MotionRules& rules) {
    using eng::MotionKind;
    // The player's "Swim", "swim2", "Up", "Down" and "jump" name no rule: they swim.
    rules.set({
        {"die", MotionKind::Die},
        {"dead", MotionKind::Die},
        {"death", MotionKind::Die},
        {"attack", MotionKind::Attack},
        {"bite", MotionKind::Attack},
        {"eat", MotionKind::Attack},
        {"idle", MotionKind::Idle},
        {"float", MotionKind::Idle},  // a tube rider waiting at the surface
    });
}

}  // namespace game::content
