// Where the 2D layer joins the window: the windowed game asks this factory once,
// after the GL context is current, for the overlay it draws after every 3D pass
// (see engine/render/overlay_renderer.h). Nullptr draws no overlay.
#pragma once

#include <memory>

#include "engine/render/overlay_renderer.h"

namespace app {

std::unique_ptr<eng::OverlayRenderer> makeOverlayRenderer(eng::World& world);

}  // namespace app
