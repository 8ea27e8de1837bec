// The behaviour classes of game/hud/, registered in one place.
#pragma once

namespace eng {
class Registry;
}

namespace game::hud {
void registerClasses(eng::Registry& registry);
}  // namespace game::hud
