#include "app/window_overlay.h"

namespace app {

// The widget layer plugs its renderer in here.
std::unique_ptr<eng::OverlayRenderer> makeOverlayRenderer(eng::World&) { return nullptr; }

}  // namespace app
