// Where the 2D layer joins the window: the windowed game asks this factory once,
// after the GL context is current, for the overlay it draws after every 3D pass
// (see engine/render/overlay_renderer.h). Nullptr draws no overlay.
#pragma once

#include <memory>
#include <string>

#include "engine/render/overlay_renderer.h"

namespace app {

std::unique_ptr<eng::OverlayRenderer> makeOverlayRenderer(eng::World& world);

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
