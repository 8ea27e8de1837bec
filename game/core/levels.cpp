/*
 * Turns rows of the level table into owned scene names; a number without a row gives an empty
 * string.
 */
#include "game/core/levels.h"

#include "game/core/scene_names.h"

namespace game::levels {

std::string storyScene(int number) {
    const Level* l = story(number);
    return l ? std::string(l->scene) : std::string();
}

std::string nextLevelScene(std::string_view scene) {
    const int number = storyLevelNumber(scene);
    if (number == 0) return {};
    // From Scene8 this asks for story(9), which has no row, so the main menu is returned.
    const Level* next = story(number + 1);
    return next ? std::string(next->scene) : std::string(scenes::kMainMenu);
}

}  // namespace game::levels
