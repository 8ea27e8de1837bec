// Asking the shared ad facade for the ads of one screen.
//
// Screens: 1 main menu, 2 gameplay result dialogs, 3 pause dialog, 4 level
// selection. Without a facade instance (a level started on its own, without the
// scene that creates the ad objects) a request shows nothing and tells the engine's
// diagnostics once per screen that it was not passed on.
#pragma once

namespace eng {
class World;
}

namespace game {

void requestSceneAds(eng::World& world, int sceneID);

}  // namespace game
