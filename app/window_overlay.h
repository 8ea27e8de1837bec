// Where the 2D layer joins the window: the windowed game asks this factory once for
// the overlay it draws after every 3D pass (see engine/render/overlay_renderer.h), in
// two steps: made with what needs no GL (on any thread, while the window opens), then
// started on the GL thread once the context is current.
#pragma once

#include <memory>
#include <string>

#include "engine/render/overlay_renderer.h"

namespace eng {
class World;
}
namespace eng::gles {
class Renderer;
}

namespace app {

// The overlay with its font read, the level scenes of the world's scene library (if
// any) marked to have their pictures rendered later, and the pictures and letters of
// the screen `world` shows at the drawable size already made; `covered` tells whether
// an opaque picture hides that screen's 3D view (a loading screen). Null with `error`
// set when the font cannot be read.
std::unique_ptr<eng::OverlayRenderer> prepareOverlayRenderer(const eng::World& world, int drawableWidth,
                                                             int drawableHeight, bool& covered,
                                                             std::string& error);
// Its GL side (the atlas texture, the shaders). False with `error` set.
bool startOverlayRenderer(eng::OverlayRenderer& overlay, std::string& error);
// Ready for play: every shader drawn once in its state (nothing shows), and from now
// on the pictures and letters of each scene made ahead on a worker (WidgetOverlay).
void warmOverlayRenderer(eng::OverlayRenderer& overlay, int drawableWidth, int drawableHeight);

// Renders the level pictures ("level_<k>", from the scene "Scene<k>") that the last
// drawn frame showed as their painted stand-ins, once each, and puts them into
// `overlay`. Draws into the back buffer: when it returns true, draw the frame again.
bool renderLevelPictures(eng::OverlayRenderer* overlay, const eng::World& world,
                         eng::gles::Renderer& renderer);

}  // namespace app

namespace app {

// Checks of scripted windowed runs on the overlay that prepareOverlayRenderer made; each
// returns an empty text when all is well, else what it found.
// Touches land on the controls drawn under them (the frame is redrawn afterwards).
std::string controlsAsDrawn(eng::OverlayRenderer* overlay, const eng::World& world, int drawableWidth,
                            int drawableHeight);
// The level pictures of the grid were rendered from their scenes and are not blank.
std::string levelPicturesNotBlank(eng::OverlayRenderer* overlay);

}  // namespace app
