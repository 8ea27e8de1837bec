#include "game/content/models.h"

#include "engine/render/model_library.h"

namespace game::content {

void registerModels(eng::ModelLibrary& library) {
    using eng::Model;
    const struct {
        const char* name;
        eng::ModelBuilder build;
    } rows[] = {
        {"player_shark", [](Model& m) { shark(m, {}); }},
        {"player_shark_attack",
         [](Model& m) {
             shark(m, {true, false, 0});
         }},
        {"player_shark_capture",
         [](Model& m) {
             shark(m, {true, true, 0});
         }},
        {"rival_shark", [](Model& m) { shark(m, {}); }},
        {"rival_shark_s1",
         [](Model& m) {
             shark(m, {false, false, 1});
         }},
        {"rival_shark_s2",
         [](Model& m) {
             shark(m, {false, false, 2});
         }},
        {"rival_shark_s3",
         [](Model& m) {
             shark(m, {false, false, 3});
         }},
        {"rival_shark_s4",
         [](Model& m) {
             shark(m, {false, false, 4});
         }},
        {"scuba_diver", scubaDiver},
        {"tube_rider", tubeRider},
        {"jetski_rider", jetskiRider},
        {"boat", boat},
        {"boat_half", boatHalf},
        {"boat_man", boatMan},
        {"hunter_boat", hunterBoat},
        {"fish", fish},
        {"fish_school", fishSchool},
        {"dolphin", dolphin},
        {"beam_cone", beamCone},
        {"rock", rock},
        {"weed", weed},
        {"seabed", seabed},
        {"splash", splash},
        {"bubbles", bubbles},
        {"gun_flash", gunFlash},
    };
    for (const auto& row : rows) library.add(row.name, row.build);
}

}  // namespace game::content
