#include "app/web/page.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/scenario_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/store/store_service.h"
#include "engine/widgets/screen_layout.h"

namespace app::page {

namespace {

struct PageSide {
    std::function<void(bool)> visibility;
    eng::World* world = nullptr;
    // The store's savedChanges() at the last copy; none yet: the first frame copies
    // what opening the session wrote (a new database, the first run's keys).
    uint64_t copiedChanges = UINT64_MAX;
    std::ostringstream out, err;
    std::unique_ptr<ScenarioRunner> runner;
    std::string answer;  // of the last command, until the next
};

// The page's side, app/web/page.js (Module.tidebitePage is there from the start).
EM_JS(int, pageOtherTab, (), { return Module.tidebitePage.otherTab ? 1 : 0; });
EM_JS(void, pageOpened, (int keeps), { Module.tidebitePage.opened(keeps != 0); });
EM_JS(void, pageSave, (), { Module.tidebitePage.save(); });
EM_JS(void, pageFirstFrame, (), { Module.tidebitePage.firstFrame(); });

PageSide& side() {
    static PageSide* s = new PageSide;  // lives as long as the page: never destroyed
    return *s;
}

}  // namespace

bool otherTabPlays() { return pageOtherTab() != 0; }

void sessionOpened(eng::World& world) {
    PageSide& s = side();
    s.world = &world;
    s.runner = std::make_unique<ScenarioRunner>(world, s.out, s.err);
    pageOpened(eng::store(world).keepsChanges() ? 1 : 0);
}

void afterFrame(const eng::World& world) {
    PageSide& s = side();
    const uint64_t changes = eng::store(world).savedChanges();
    if (changes == s.copiedChanges) return;
    s.copiedChanges = changes;
    pageSave();
}

void firstFrameShown() { pageFirstFrame(); }

void onVisibility(std::function<void(bool hidden)> handler) { side().visibility = std::move(handler); }

}  // namespace app::page

extern "C" {

// The page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void tidebite_page_visibility(int hidden) {
    app::page::PageSide& s = app::page::side();
    if (s.visibility) s.visibility(hidden != 0);
}

// One scenario command (a line of a scenario file) run against the game now, between
// two frames: the exit status, a newline, then what it printed and the line that
// stopped it, if any. For the page's tests; a tick here ticks without drawing.
EMSCRIPTEN_KEEPALIVE const char* tidebite_page_command(const char* line) {
    app::page::PageSide& s = app::page::side();
    if (!s.runner) return "2\nthe game has not started yet\n";
    s.out.str("");
    s.err.str("");
    std::istringstream script(line ? line : "");
    const int code = s.runner->run(script, "page");
    s.answer = std::to_string(code) + "\n" + s.out.str() + s.err.str();
    return s.answer.c_str();
}

// The on-screen controls as the screen's layout places them now (buttons and sliders,
// which a touch presses, and screen images such as the joystick's knob), as JSON: [{"path": "...", "rect":
// [x, y, width, height]}, ...] in screen pixels from the bottom-left corner, in drawing order. For the page's
// tests.
EMSCRIPTEN_KEEPALIVE const char* tidebite_page_controls() {
    app::page::PageSide& s = app::page::side();
    s.answer = "[";
    if (s.world) {
        const eng::World& world = *s.world;
        for (const eng::PlacedWidget& w :
             eng::layoutScreen(world, eng::ScreenMetrics::of(eng::device(world)))) {
            if (!w.button && !w.slider && !w.screenImage) continue;
            std::string path;
            for (const char c : w.object->path()) {
                if (c == '"' || c == '\\') path += '\\';
                if (static_cast<unsigned char>(c) >= 0x20) path += c;
            }
            char rect[96];
            std::snprintf(rect, sizeof rect, "[%.1f, %.1f, %.1f, %.1f]", w.rect.x, w.rect.y, w.rect.width,
                          w.rect.height);
            s.answer += std::string(s.answer.size() > 1 ? ", " : "") + "{\"path\": \"" + path +
                        "\", \"rect\": " + rect + "}";
        }
    }
    s.answer += "]";
    return s.answer.c_str();
}
}
