/*
 * Enters the menu behaviours into the registry it is given; a new behaviour here needs its header
 * included above and a TB_REGISTER line of its own in registerClasses.
 */
#include "game/menus/menus_classes.h"

#include "engine/core/class_builder.h"
#include "game/menus/level_grid_feedback.h"
#include "game/menus/level_selection_script.h"
#include "game/menus/main_menu_script.h"
#include "game/menus/mainmenuwhale.h"
#include "game/menus/settings_panel.h"

namespace game::menus {

void registerClasses(eng::Registry& registry) {
    TB_REGISTER(registry, Main_Menu_Script);
    TB_REGISTER(registry, mainmenuwhale);
    TB_REGISTER(registry, LevelSelectionScript);
    TB_REGISTER(registry, SettingsPanel);
    TB_REGISTER(registry, LevelGridFeedback);
}

}  // namespace game::menus
