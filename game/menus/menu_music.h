// The menu music object "MM": started by the main menu, kept through the level
// selection, stopped (destroyed) by the level selection on its way out.
#pragma once

namespace eng {
class World;
}

namespace game {

inline constexpr const char* kMenuMusic = "MM";

// Marks the loaded scene's own "MM" to survive scene loads. Copies that survived
// from an earlier scene are destroyed, so that exactly one plays; when the scene has
// no "MM" of its own, a surviving one plays on. Without any, the engine's
// diagnostics say so once.
void keepMenuMusic(eng::World& world);

// Destroys every "MM" (end of this frame). Nothing when there is none.
void stopMenuMusic(eng::World& world);

}  // namespace game
