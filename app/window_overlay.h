// Where the 2D layer joins the window: the windowed game asks this factory once,
// after the GL context is current, for the overlay it draws after every 3D pass
// (see engine/render/overlay_renderer.h). Nullptr draws no overlay.
#pragma once

#include <memory>
#include <string>

#include "engine/render/overlay_renderer.h"

namespace eng {
class SceneLibrary;
}
namespace eng::gles {
class Renderer;
}

namespace app {

// `library` (may be null) names the level scenes whose pictures are rendered later.
std::unique_ptr<eng::OverlayRenderer> makeOverlayRenderer(const eng::SceneLibrary* library);

// Renders the level pictures ("level_<k>", from the scene "Scene<k>") that the last
// drawn frame showed as their painted stand-ins, once each, and puts them into
// `overlay`. Draws into the back buffer: when it returns true, draw the frame again.
bool renderLevelPictures(eng::OverlayRenderer* overlay, const eng::World& world,
                         eng::gles::Renderer& renderer);

}  // namespace app

namespace app {

// Checks of scripted windowed runs on the overlay that makeOverlayRenderer made; each
// returns an empty text when all is well, else what it found.
// Touches land on the controls drawn under them (the frame is redrawn afterwards).
std::string controlsAsDrawn(eng::OverlayRenderer* overlay, const eng::World& world, int drawableWidth,
                            int drawableHeight);
// The level pictures of the grid were rendered from their scenes and are not blank.
std::string levelPicturesNotBlank(eng::OverlayRenderer* overlay);

}  // namespace app
