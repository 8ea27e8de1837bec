#include "engine/widgets/radar_view.h"
#include "game/content/content.h"

namespace game::content {

void registerRadarKinds(eng::RadarKinds& kinds) {
    kinds.setCentreTag("Shark");
    const eng::Color prey{1.0f, 0.9f, 0.2f, 1}, fish{0.55f, 1.0f, 0.55f, 1}, dolphin{0.35f, 0.9f, 1.0f, 1},
        rival{1.0f, 0.25f, 0.25f, 1}, hunter{1.0f, 0.55f, 0.1f, 1}, boat{0.95f, 0.95f, 0.95f, 1};
    const struct {
        const char* tag;
        eng::Color color;
    } rows[] = {
        {"Diver", prey},       {"TubePerson", prey}, {"TubePerson2", prey}, {"TubePerson3", prey},
        {"Jetski", prey},      {"Jetski1", prey},    {"Fishes", fish},      {"Dolphin", dolphin},
        {"EnemyShark", rival}, {"hunter1", hunter},  {"hunter2", hunter},   {"hunter3", hunter},
        {"Boat", boat},
    };
    for (const auto& row : rows) kinds.add(row.tag, row.color);
}

}  // namespace game::content
