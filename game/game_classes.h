// Every behaviour class of the game, added to a registry in one place, and the
// game's content put in the engine's tables (game/content/content.h). The binary,
// the tests and the benchmarks call this once, before any scene is loaded.
#pragma once

namespace eng {
class Registry;
}

namespace game {
void registerClasses(eng::Registry& registry);
}  // namespace game
