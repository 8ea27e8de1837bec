// Asking the shared ad facade for the ads of one screen.
//
// Screens: 1 main menu, 2 gameplay result dialogs, 3 pause dialog. The ad facade
// classes are not part of the build yet, so no facade instance ever exists: a request
// shows nothing and tells the engine's diagnostics once per screen that it was not
// passed on. It never fails and never touches the stored settings.
#pragma once

namespace eng {
class World;
}

namespace game {

void requestSceneAds(eng::World& world, int sceneID);

}  // namespace game
