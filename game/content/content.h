// The game's content, made in code: its models, pictures, sound recipes, the clip
// names that drive model motion and the kinds the radar shows. The engine looks
// them up in its tables; registerContent() fills those tables, once a process, from
// game::registerClasses (before any scene loads).
#pragma once

namespace eng {
class MotionRules;
class RadarKinds;
}  // namespace eng

namespace game::content {

void registerContent();

// The parts of it, each into the table it is given.
void registerMotionRules(eng::MotionRules& rules);
void registerRadarKinds(eng::RadarKinds& kinds);

}  // namespace game::content
