// The behaviour classes of game/creatures/, registered in one place.
#pragma once

namespace eng {
class Registry;
}

namespace game::creatures {
void registerClasses(eng::Registry& registry);
}  // namespace game::creatures
