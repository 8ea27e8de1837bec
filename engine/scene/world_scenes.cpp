// Scene switching: the new scene is built first (without callbacks), so a bad file
// leaves the old scene running; then every object not marked to survive is freed
// and the new objects wake.
#include "engine/core/input_excerpt.h"
#include "engine/core/world.h"
#include "engine/scene/scene_library.h"

namespace eng {

void World::switchScene() {
    if (!hasPendingScene_) return;
    hasPendingScene_ = false;
    const std::string name = pendingScene_;
    std::string error;
    if (!loadSceneNow(name, error)) {
        sceneError_ = error;
        log_.warn("scene \"" + excerpt(name) + "\" not loaded: " + error);
    }
}

bool World::loadSceneNow(const std::string& name, std::string& error) {
    if (!scenes_) {
        error = "no scene folder is set";
        return false;
    }
    std::vector<GameObject*> created;
    if (!scenes_->build(*this, name, created, error)) {
        freeDestroyed();
        return false;
    }
    sceneError_.clear();
    const std::vector<GameObject*> fresh = std::move(created);
    for (GameObject* root : roots()) {
        if (root->survives_ || root->deferWake_) continue;
        destroy(root);
    }
    // Old objects go first (their onDisable / onDestroy run while the new ones sleep).
    freeDestroyed();
    services_.sceneSwitched();
    sceneName_ = name;
    wakeObjects(fresh);
    return true;
}

}  // namespace eng
