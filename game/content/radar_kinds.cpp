#include <string>

#include "engine/widgets/radar_view.h"
#include "game/content/content.h"
#include "game/core/creature_tags.h"

namespace game::content {

void registerRadarKinds(eng::RadarKinds& kinds) {
    kinds.setCentreTag(std::string(tags::kShark));
    const eng::Color prey{1.0f, 0.9f, 0.2f, 1}, fish{0.55f, 1.0f, 0.55f, 1}, dolphin{0.35f, 0.9f, 1.0f, 1},
        rival{1.0f, 0.25f, 0.25f, 1}, hunter{1.0f, 0.55f, 0.1f, 1}, boat{0.95f, 0.95f, 0.95f, 1};
    const struct {
        std::string_view tag;
        eng::Color color;
    } rows[] = {
        {tags::kDiver, prey},       {tags::kTubePerson, prey}, {tags::kTubePerson2, prey},
        {tags::kTubePerson3, prey}, {tags::kJetski, prey},     {tags::kJetski1, prey},
        {tags::kFishes, fish},      {tags::kDolphin, dolphin}, {tags::kEnemyShark, rival},
        {tags::kHunter1, hunter},   {tags::kHunter2, hunter},  {tags::kHunter3, hunter},
        {tags::kBoat, boat},
    };
    for (const auto& row : rows) kinds.add(std::string(row.tag), row.color);
}

}  // namespace game::content
