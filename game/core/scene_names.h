// The names of the menu scenes. The level scenes and the ways between them are the
// table in game/core/levels.h.
#pragma once

namespace game::scenes {

inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kLevelSelection = "LevelSelection";

}  // namespace game::scenes
