/*
 * Converts between story level numbers and scene names, and derives the next scene by going
 * through the number.
 */
#include "game/core/scene_names.h"

namespace game::scenes {

std::string storyScene(int level) {
    if (level < 1 || level > kStoryLevels) return {};
    return "Scene" + std::to_string(level);
}

int storyLevelNumber(std::string_view sceneName) {
    constexpr std::string_view prefix = "Scene";
    // Exactly one character may follow the prefix, so kStoryLevels must stay at 9 or below for
    // this parser to work.
    if (sceneName.size() != prefix.size() + 1 || sceneName.substr(0, prefix.size()) != prefix) return 0;
    const char digit = sceneName.back();
    if (digit < '1' || digit > '0' + kStoryLevels) return 0;
    return digit - '0';
}

std::string nextLevelScene(std::string_view sceneName) {
    const int level = storyLevelNumber(sceneName);
    if (level == 0) return {};
    if (level == kStoryLevels) return kMainMenu;
    return storyScene(level + 1);
}

}  // namespace game::scenes
