// The names of the game's scenes and the ways between them.
#pragma once

#include <string>
#include <string_view>

namespace game::scenes {

inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kLevelSelection = "LevelSelection";
inline constexpr const char* kSurvival = "Survival";
inline constexpr int kStoryLevels = 8;  // "Scene1" .. "Scene8"

// "Scene1" .. "Scene8" for level 1 .. 8; empty for any other number.
std::string storyScene(int level);

// The level number 1..8 of "Scene1" .. "Scene8"; 0 for every other name (the match
// is exact and case-sensitive: "scene1", "Scene01" and "Scene9" are not levels).
int storyLevelNumber(std::string_view sceneName);

// The scene the next-level button leads to: the following story level, "MainMenu"
// after "Scene8", and empty (nothing to load) from any scene that is not a story level.
std::string nextLevelScene(std::string_view sceneName);

}  // namespace game::scenes
