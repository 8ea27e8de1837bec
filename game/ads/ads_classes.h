// The behaviour classes of game/ads/, registered in one place.
#pragma once

namespace eng {
class Registry;
}

namespace game::ads {
void registerClasses(eng::Registry& registry);
}  // namespace game::ads
