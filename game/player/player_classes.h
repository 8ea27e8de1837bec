// The behaviour classes of game/player/, registered in one place.
#pragma once

namespace eng {
class Registry;
}

namespace game::player {
void registerClasses(eng::Registry& registry);
}  // namespace game::player
