#include "game/content/models.h"

#include "engine/render/model_library.h"

namespace game::content {

namespace {

// How the prey lives in place until the shark comes near (engine/render/model.h):
// fin beat and pace, bob, drift and pace, turn and pace. Divers hover with slow kicks
// and look about; a school wheels this way and that, still swimming; a dolphin
// idles with slow flukes; riders at the surface rock and swing with the swell.
//                                beat   pace   bob    drift  pace   turn   pace
constexpr eng::IdleLife kDiver{0.22f, 0.45f, 0.12f, 0.35f, 0.05f, 0.7f, 0.03f};
constexpr eng::IdleLife kSchool{0.32f, 1.6f, 0.25f, 0.9f, 0.04f, 0.9f, 0.025f};
constexpr eng::IdleLife kDolphin{0.25f, 0.5f, 0.18f, 0.5f, 0.045f, 0.45f, 0.035f};
constexpr eng::IdleLife kRider{0.15f, 0.3f, 0.08f, 0.25f, 0.05f, 0.35f, 0.04f};

}  // namespace

void registerModels(eng::ModelLibrary& library) {
    using eng::Model;
    const struct {
        const char* name;
        eng::ModelBuilder build;
        eng::IdleLife idle = {};
    } rows[] = {
        {"player_shark", [](Model& m) { playerShark(m, {}); }},
        {"player_shark_attack",
         [](Model& m) {
             playerShark(m, {true, false, 0});
         }},
        {"player_shark_capture",
         [](Model& m) {
             playerShark(m, {true, true, 0});
         }},
        {"menu_shark", [](Model& m) { shark(m, {}); }},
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
        {"scuba_diver", scubaDiver, kDiver},
        {"tube_rider", tubeRider, kRider},
        {"jetski_rider", jetskiRider, kRider},
        {"boat", boat},
        {"boat_half", boatHalf},
        {"boat_man", boatMan},
        {"hunter_boat", hunterBoat},
        {"fish", fish},
        {"fish_school", fishSchool, kSchool},
        {"dolphin", dolphin, kDolphin},
        {"beam_cone", beamCone},
        {"rock", rock},
        {"weed", weed},
        {"seabed", seabed},
        {"splash", splash},
        {"bubbles", bubbles},
        {"gun_flash", gunFlash},
    };
    for (const auto& row : rows)
        library.add(row.name, [build = row.build, idle = row.idle](Model& m) {
            build(m);
            m.idle = idle;
        });
}

}  // namespace game::content
