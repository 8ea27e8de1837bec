// Fuzz target: texts of any bytes and size through the widget layer: a Text and a
// Button labelled by its object's name, placed by a ScreenPlacement whose size, text
// size and alignment come from the input, laid out as the window lays out a frame
// (line breaks, wrapping, shrinking to fit, letters put in the atlas). No GL call is
// made: laying out only fills the overlay's quads and the atlas's pixels.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/backends/font/font_atlas.h"
#include "engine/backends/gles/widget_overlay.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/scene/scene_library.h"
#include "engine/widgets/screen_layout.h"
#include "engine/widgets/widgets.h"
#include "fuzz/fuzz_support.h"

namespace {

// The first bytes set the frame: the placement's size and the text size (any finite
// float, as a scene file may hold), the alignment and the screen; the rest is the text.
struct Frame {
    float width, height, fontSize;  // reference pixels
    uint8_t align, screen;
};

float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One overlay for the whole run, as the game keeps one: its atlas fills up with
    // letters over the inputs, so a full atlas is reached too.
    static eng::gles::WidgetOverlay* overlay = [] {
        auto* o = new eng::gles::WidgetOverlay();
        std::string error;
        if (!o->prepare(eng::defaultFontFile(), error)) std::abort();
        return o;
    }();
    static const eng::SceneLibrary library(fuzz::scratchContent());
    Frame f{};
    if (size < sizeof f) return 0;
    std::memcpy(&f, data, sizeof f);
    const std::string text(reinterpret_cast<const char*>(data) + sizeof f, size - sizeof f);

    auto world = fuzz::gameWorld(library);
    const int screens[][2] = {{800, 480}, {320, 180}, {2560, 1440}, {1, 1}};
    const auto& screen = screens[f.screen % 4];
    eng::device(*world).setScreenSize(screen[0], screen[1]);
    eng::GameObject* panel = world->createObject("Panel");
    auto* place = panel->addComponent<eng::ScreenPlacement>();
    place->size = {finiteOrZero(f.width), finiteOrZero(f.height)};
    auto* label = panel->addComponent<eng::Text>();
    label->text = text;
    label->fontSize = finiteOrZero(f.fontSize);
    label->align = static_cast<eng::TextAlign>(f.align % 3);
    eng::GameObject* named = world->createObject(text, panel);
    named->addComponent<eng::ScreenPlacement>()->anchorMax = {1.0f, 1.0f};
    named->addComponent<eng::Button>();
    world->runFrame();
    overlay->warm(*world, screen[0], screen[1]);
    return 0;
}
