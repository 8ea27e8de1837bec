// The behaviour classes of game/play/, registered in one place.
#pragma once

namespace eng {
class Registry;
}

namespace game::play {
void registerClasses(eng::Registry& registry);
}  // namespace game::play
