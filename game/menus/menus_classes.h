// The behaviour classes of game/menus/, registered in one place.
#pragma once

namespace eng {
class Registry;
}

namespace game::menus {
void registerClasses(eng::Registry& registry);
}  // namespace game::menus
