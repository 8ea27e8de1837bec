/*
 * Groups creature tags into coloured kinds in one shared table, then flattens it for the radar,
 * giving each tag its kind's colour. The shark's own tag is set as the centre instead and belongs
 * to no kind.
 */
#include <string>

#include "engine/widgets/radar_view.h"
#include "game/content/content.h"
#include "game/core/creature_tags.h"

namespace game::content {

const std::vector<RadarKind>& radarKinds() {
    const eng::Color prey{1.0f, 0.9f, 0.2f, 1}, fish{0.55f, 1.0f, 0.55f, 1}, dolphin{0.35f, 0.9f, 1.0f, 1},
        rival{1.0f, 0.25f, 0.25f, 1}, hunter{1.0f, 0.55f, 0.1f, 1}, boat{0.95f, 0.95f, 0.95f, 1};
    namespace t = tags;
    // Built on the first call only; later calls return the same vector, so a reference to it stays
    // valid.
    static const std::vector<RadarKind> kinds = {
        {"people",
         prey,
         {t::kDiver, t::kTubePerson, t::kTubePerson2, t::kTubePerson3, t::kJetski, t::kJetski1}},
        {"fish", fish, {t::kFishes}},
        {"dolphins", dolphin, {t::kDolphin}},
        {"sharks", rival, {t::kEnemyShark}},
        {"hunters", hunter, {t::kHunter1, t::kHunter2, t::kHunter3}},
        {"boats", boat, {t::kBoat}},
    };
    return kinds;
}

void registerRadarKinds(eng::RadarKinds& kinds) {
    kinds.setCentreTag(std::string(tags::kShark));
    for (const RadarKind& kind : radarKinds())
        for (std::string_view tag : kind.tags) kinds.add(std::string(tag), kind.color);
}

}  // namespace game::content
