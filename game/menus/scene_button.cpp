/*
 * Loads the scene a button names; the warning for an empty name is keyed by the object's name, so
 * differently named buttons each get their own.
 */
#include "game/menus/scene_button.h"

#include "engine/scene/class_builder.h"

#include "engine/core/world.h"

namespace game {

void SceneButton::load() {
    if (sceneName.empty()) {
        world().log().warnOnce(
            "SceneButton|" + gameObject().name(),
            "SceneButton on \"" + gameObject().name() + "\" has no sceneName; nothing is loaded");
        return;
    }
    world().loadScene(sceneName);
}

void describeClass(eng::ClassBuilder<SceneButton>& b) {
    TB_FIELDS(b, sceneName);
    TB_OPS(b, load);
}

}  // namespace game
