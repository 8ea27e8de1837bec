// The game's models, one builder each (creature_models.cpp, scenery_models.cpp),
// and the table that names them for Renderer.shape (models.cpp).
#pragma once

#include "engine/render/model.h"

namespace eng {
class ModelLibrary;
}

namespace game::content {

// Adds every model of the game to `library`.
void registerModels(eng::ModelLibrary& library);

struct SharkLook {
    bool jawOpen = false;  // attack look: mouth wide, teeth showing
    bool prey = false;     // capture look: a cloud of blood at the mouth
    int wounds = 0;        // rival looks s1..s4: bites taken
};

void shark(eng::Model& m, SharkLook look);
// How far back the player's looks are drawn from the shark's origin: its mouth then sits
// on the jaws volume at the origin (scenes/prefabs/player_shark.json, "Jaws"), so a
// victim drawn touching the mouth is one the jaws reach.
inline constexpr float kPlayerMouthAhead = 2.0f;
// The shark drawn kPlayerMouthAhead back, for the player's normal, attack and capture looks.
void playerShark(eng::Model& m, SharkLook look);
void scubaDiver(eng::Model& m);
void tubeRider(eng::Model& m);
void jetskiRider(eng::Model& m);
void boat(eng::Model& m);
void boatHalf(eng::Model& m);  // the bow half of a wrecked boat
void hunterBoat(eng::Model& m);
void boatMan(eng::Model& m);
void fish(eng::Model& m);
void fishSchool(eng::Model& m);
void dolphin(eng::Model& m);

void rock(eng::Model& m);
void weed(eng::Model& m);
void seabed(eng::Model& m);  // with rocks and weed on it
void splash(eng::Model& m);
void bubbles(eng::Model& m);
void gunFlash(eng::Model& m);
void beamCone(eng::Model& m);  // painted in the Renderer's colour

}  // namespace game::content
