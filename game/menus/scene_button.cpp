#include "game/menus/scene_button.h"

#include "engine/world.h"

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

TB_REGISTER_CLASS(SceneButton, b) {
    b.field("sceneName", &SceneButton::sceneName).op("load", &SceneButton::load);
}

}  // namespace game
