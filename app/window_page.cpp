/*
 * Keeps what the page last reported in two file-level variables, which the exported C functions
 * write and the game reads when it is ready.
 */
#include "app/window_page.h"

#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define TIDEBITE_EXPORTED EMSCRIPTEN_KEEPALIVE
#else
#define TIDEBITE_EXPORTED
#endif

namespace app {

namespace {

PageInsets insets;
bool covered = false;

float pixels(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

}  // namespace

const PageInsets& pageInsets() { return insets; }

bool takePageCoveredRequest() {
    // Read and cleared together, so several reports before one poll count as one request.
    const bool c = covered;
    covered = false;
    return c;
}

}  // namespace app

extern "C" {

TIDEBITE_EXPORTED void tidebite_set_safe_insets(float left, float bottom, float right, float top) {
    app::insets.insets = {app::pixels(left), app::pixels(bottom), app::pixels(right), app::pixels(top)};
    ++app::insets.version;
}

TIDEBITE_EXPORTED void tidebite_page_covered() { app::covered = true; }
}
