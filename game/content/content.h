// The game's content, made in code: its models, pictures, sound recipes, the clip
// names that drive model motion and the kinds the radar shows. The engine looks
// them up in its tables; registerContent() fills those tables, once a process, from
// game::registerClasses (before any scene loads).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/value_types.h"

namespace eng {
class MotionRules;
class RadarKinds;
}  // namespace eng

namespace game::content {

void registerContent();

// The parts of it, each into the table it is given.
void registerMotionRules(eng::MotionRules& rules);
void registerRadarKinds(eng::RadarKinds& kinds);

// What the radar shows, a row a kind: the legend's word for it, its blips' colour and
// the root tags that show as it.
struct RadarKind {
    std::string_view label;
    eng::Color color;
    std::vector<std::string_view> tags;
};
const std::vector<RadarKind>& radarKinds();

}  // namespace game::content
