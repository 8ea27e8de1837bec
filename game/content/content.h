// The game's content, made in code: its models, pictures, sound recipes, the clip
// names that drive model motion and the kinds the radar shows. The engine looks
// them up in its tables; registerContent() fills those tables, once a process, from
// game::registerClasses (before any scene loads).
#pragma once

namespace game::content {
void registerContent();
}  // namespace game::content
