// Fuzz target: a scenario script run by the headless driver against the real content
// (in-memory settings, no collisions). Lines that would tick for long are dropped, so
// a run stays short; everything else runs as written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/parse_number.h"
#include "app/scenario_runner.h"
#include "app/script_words.h"
#include "engine/core/world.h"
#include "engine/scene/scene_library.h"
#include "fuzz/fuzz_support.h"

namespace {

// Frame ticks one input may ask for in all.
constexpr double kFrameBudget = 600;

// The frames a line asks for (tick N, run SECONDS); 0 for other lines and for numbers
// the driver refuses anyway.
double framesOf(const std::string& line) {
    std::vector<std::string> words;
    std::string error;
    if (!app::splitWords(line, words, error) || words.empty()) return 0;
    double n = 0;
    if (words[0] == "tick") return words.size() == 1 ? 1 : app::parseNumber(words[1], n) ? n : 0;
    if (words[0] == "run" && words.size() > 1 && app::parseNumber(words[1], n)) return n * 60;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::registerClasses();
    static const eng::SceneLibrary library(TIDEBITE_SOURCE_SCENES);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string script, line;
    double frames = 0;
    while (std::getline(in, line)) {
        const double more = framesOf(line);
        if (!(more <= kFrameBudget - frames)) continue;  // NaN too
        frames += std::max(more, 0.0);
        script += line + "\n";
    }

    eng::WorldServices services;
    services.scenes = &library;
    eng::World world(std::move(services));
    world.log().setWarningSink([](const std::string&) {});
    std::istringstream lines(script);
    std::ostringstream out, err;
    app::ScenarioRunner runner(world, out, err);
    runner.run(lines, "fuzzed.scn");
    return 0;
}
