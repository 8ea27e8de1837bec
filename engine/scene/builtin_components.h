// Registers the engine's own component classes.
#pragma once

namespace eng {
class Registry;
void registerBuiltinComponents(Registry& registry);
}  // namespace eng
