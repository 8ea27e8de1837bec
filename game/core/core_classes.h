// The behaviour classes of game/core/, registered in one place.
#pragma once

namespace eng {
class Registry;
}

namespace game::core {
void registerClasses(eng::Registry& registry);
}  // namespace game::core
