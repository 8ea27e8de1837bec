#include "game/menus/menus_classes.h"

#include "engine/scene/registry.h"
#include "game/menus/scene_button.h"

namespace game::menus {

void registerClasses([[maybe_unused]] eng::Registry& registry) { TB_REGISTER(registry, SceneButton); }

}  // namespace game::menus
